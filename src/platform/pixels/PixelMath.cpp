/*
 * Turns a premultiplied pixel back to straight alpha, one colour channel at a time.
 */
#include "platform/pixels/PixelMath.h"

#include <algorithm>

namespace dw::platform {

uint32_t Unpremultiply(uint32_t pargb) {
  const uint32_t a = pargb >> 24;
  if (a == 255 || a == 0) return a == 0 ? 0 : pargb;
  auto channel = [&](int shift) {
    const uint32_t c = (pargb >> shift) & 0xFF;
    // The cap catches channels larger than alpha. A channel of 64 at alpha 128 gives (16320 + 64)
    // / 128 = 128.
    return std::min<uint32_t>(255, (c * 255 + a / 2) / a) << shift;
  };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace dw::platform
