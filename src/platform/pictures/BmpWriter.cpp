/*
 * Serialises a picture into a complete BMP image in memory, byte by byte through two little-endian
 * helpers, then hands the finished bytes to the atomic file writer in one call.
 */
#include "platform/pictures/BmpWriter.h"

#include <algorithm>
#include <string_view>

#include "platform/system/AtomicFile.h"

namespace dw::platform {
namespace {
// Low byte first whatever the host's byte order; bits above the low 16 are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
}  // namespace

std::vector<uint8_t> EncodeBmp32(ConstSurfaceView picture) {
  const uint32_t w = static_cast<uint32_t>(std::max(picture.Width(), 0));
  const uint32_t h = static_cast<uint32_t>(std::max(picture.Height(), 0));
  // Four-byte pixels already end each row on the 4-byte boundary BMP requires: 2 x 3 gives 24
  // bytes, 82 with headers.
  const uint32_t imageBytes = w * 4 * h;
  std::vector<uint8_t> out;
  out.reserve(kBmpHeaderBytes + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, kBmpHeaderBytes + imageBytes);  // file size
  Put32(out, 0);                             // two reserved fields
  Put32(out, kBmpHeaderBytes);               // where the pixels start
  Put32(out, 40);                            // information header size
  Put32(out, w);
  Put32(out, h);  // positive: bottom row first
  Put16(out, 1);  // planes
  Put16(out, 32);
  Put32(out, 0);  // uncompressed
  Put32(out, imageBytes);
  for (int k = 0; k < 4; ++k) Put32(out, 0);  // resolution, colours used, important
  // Counted in kBmpHeaderBytes, so without it the pixels would start before the declared offset.
  Put32(out, 0);                              // the one colour-table entry
  // Signed, so that y can pass below zero to end the loop; an empty picture starts at -1 and
  // writes headers only.
  for (int y = static_cast<int>(h) - 1; y >= 0; --y) {
    const uint32_t* row = picture.Row(y);
    // 0xFF102030 goes out as 30 20 10 FF.
    for (uint32_t x = 0; x < w; ++x) Put32(out, row[x]);
  }
  return out;
}

bool SaveBmp32(const std::string& path, ConstSurfaceView picture) {
  const std::vector<uint8_t> bytes = EncodeBmp32(picture);
  return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace dw::platform
