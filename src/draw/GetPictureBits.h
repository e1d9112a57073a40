#pragma once
// The pixels of a drawing target as a 24-bit bottom-up image: rows from the
// bottom row up, each W pixels of blue, green, red, each row padded to a
// multiple of 4 bytes.
#include <cstdint>
#include <vector>

#include "platform/pixels/DeviceContext.h"

namespace dw {

// The rectangle (x, y, W, H) of the context; pixels outside its target read
// as black. Empty for an unknown context, a size of 0 or less, or an image
// too large to hold.
std::vector<uint8_t> GetPictureBits(int x, int y, int W, int H, platform::Hdc context);

// The length of one padded row of W pixels.
inline size_t PictureBitsRowBytes(int W) { return (static_cast<size_t>(W) * 3 + 3) & ~size_t{3}; }

}  // namespace dw
