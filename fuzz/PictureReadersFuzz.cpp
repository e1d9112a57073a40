// Feeds arbitrary bytes to our own picture readers: BMP (plain and
// run-length encoded) and ICO/CUR, in both picture forms. The budget is held
// low so that a claimed size the readers let through shows as a slow run or
// a leak rather than hiding in a big allocation.
#include <cstddef>
#include <cstdint>

#include "platform/pixels/DrawingMemory.h"
#include "platform/pictures/PictureFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dw::platform;
  SetDrawingMemoryCap(std::size_t{64} << 20);
  for (PictureMode mode : {PictureMode::KeyColour, PictureMode::Alpha}) {
    Surface bmp;
    if (DecodeBmp(data, size, bmp) == PictureError::None) FinishPicture(bmp, mode);
    Surface icon;
    DecodeIcon(data, size, mode, icon);
  }
  // The same bytes behind each reader's signature, so that the fuzzer need
  // not find the magic first.
  if (size > 0 && size < (std::size_t{1} << 20)) {
    static uint8_t framed[(std::size_t{1} << 20) + 16];
    framed[0] = 'B';
    framed[1] = 'M';
    for (std::size_t k = 0; k < size; ++k) framed[2 + k] = data[k];
    Surface bmp;
    DecodeBmp(framed, size + 2, bmp);
    const uint8_t iconHead[4] = {0, 0, static_cast<uint8_t>(1 + (data[0] & 1)), 0};
    for (int k = 0; k < 4; ++k) framed[k] = iconHead[k];
    for (std::size_t k = 0; k < size; ++k) framed[4 + k] = data[k];
    Surface icon;
    DecodeIcon(framed, size + 4, PictureMode::Alpha, icon);
  }
  return 0;
}
