#include "platform/ColourKeyOver.h"

namespace dw::platform {

bool ColourKeyOver(SurfaceView dst, ConstSurfaceView src, ConstSurfaceView under, uint32_t keyRgb) {
  const int w = dst.Width(), h = dst.Height();
  if (src.Width() != w || src.Height() != h || under.Width() != w || under.Height() != h) return false;
  keyRgb &= 0xFFFFFFu;
  for (int y = 0; y < h; ++y) {
    uint32_t* __restrict out = dst.Row(y);
    const uint32_t* __restrict p = src.Row(y);
    const uint32_t* __restrict b = under.Row(y);
    // Branch-free: an all-ones mask where the source is not the key picks
    // the source, so that the loop vectorises.
    for (int x = 0; x < w; ++x) {
      const uint32_t take = 0u - static_cast<uint32_t>((p[x] & 0xFFFFFFu) != keyRgb);
      out[x] = (p[x] & take) | (b[x] & ~take);
    }
  }
  return true;
}

}  // namespace dw::platform
