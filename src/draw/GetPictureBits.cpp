/*
 * Copies a rectangle of a context into a byte buffer, once the size has passed its checks. The
 * buffer starts zeroed, so a source pixel that is passed over stays black.
 */
#include "draw/GetPictureBits.h"

namespace dw {
namespace {

// A skin picture is at most a few screens; this bounds what a broken size
// can ask for.
constexpr size_t kMaxBitsBytes = size_t{256} * 1024 * 1024;

}  // namespace

std::vector<uint8_t> GetPictureBits(int x, int y, int W, int H, platform::Hdc context) {
  const platform::Surface* surface = platform::DeviceContext::SurfaceOf(context);
  if (!surface || W <= 0 || H <= 0) return {};
  const size_t rowBytes = PictureBitsRowBytes(W);
  // Dividing the limit rather than multiplying the size keeps this check itself from overflowing.
  if (rowBytes > kMaxBitsBytes / static_cast<size_t>(H)) return {};
  std::vector<uint8_t> bits(rowBytes * static_cast<size_t>(H), 0);
  for (int r = 0; r < H; ++r) {
    uint8_t* out = bits.data() + static_cast<size_t>(r) * rowBytes;
    // With y = 10 and H = 3, output rows 0, 1 and 2 read source rows 12, 11 and 10.
    const int64_t sy = static_cast<int64_t>(y) + (H - 1 - r);
    for (int c = 0; c < W; ++c) {
      const int64_t sx = static_cast<int64_t>(x) + c;
      if (sx < 0 || sy < 0 || sx >= surface->Width() || sy >= surface->Height()) continue;
      const uint32_t argb = surface->Pixel(static_cast<int>(sx), static_cast<int>(sy));
      out[3 * c] = static_cast<uint8_t>(argb);
      out[3 * c + 1] = static_cast<uint8_t>(argb >> 8);
      out[3 * c + 2] = static_cast<uint8_t>(argb >> 16);
    }
  }
  return bits;
}

}  // namespace dw
