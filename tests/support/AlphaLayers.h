#pragma once
// Screen layers as a PNG would give them, for the tests of what shows
// through a see-through layer.
#include <cstdint>
#include <memory>

#include "draw/MemoryBitmap.h"

namespace dw::test {

// An 800 x 480 alpha layer of one colour (0xAARRGGBB); see-through in its
// left half when asked.
inline std::shared_ptr<MemoryBitmap> AlphaLayer(uint32_t argb, bool leftHalfClear) {
  auto b = std::make_shared<MemoryBitmap>();
  b->CreateAtSize(800, 480);
  int32_t w = -1, h = -1;
  b->Fill(argb, 0, 0, w, h);
  if (leftHalfClear) {
    int32_t hw = 400, hh = 480;
    b->Fill(0, 0, 0, hw, hh);
  }
  return b;
}

}  // namespace dw::test
