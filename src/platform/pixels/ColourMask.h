#pragma once
// One flag per pixel: is it the key colour? Windows shaped after a picture
// take the rectangles of its other pixels.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/pixels/Region.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

class ColourMask {
 public:
  ColourMask(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // True where the source showed the key colour.
  bool Keyed(int x, int y) const { return bits_[static_cast<size_t>(y) * width_ + x] != 0; }
  void SetKeyed(int x, int y, bool keyed) { bits_[static_cast<size_t>(y) * width_ + x] = keyed ? 1 : 0; }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> bits_;
};

// The mask of r (clipped to src); nullopt when nothing of r lies inside src.
std::optional<ColourMask> MaskFromColourKey(ConstSurfaceView src, const Rect& r, uint32_t keyRgb);

// The key-colour runs of each row of r (clipped to src), one rectangle a
// run, relative to r's clipped corner; nullopt when nothing of r lies
// inside src. Rows without a key-colour pixel (most rows of most pictures)
// cost one vectorised pass.
std::optional<std::vector<Rect>> KeyColourRuns(ConstSurfaceView src, const Rect& r, uint32_t keyRgb);

// Rectangles covering exactly the pixels that are not keyed: runs of each row,
// with identical runs of consecutive rows merged into one taller rectangle.
std::vector<Rect> UnkeyedRectangles(const ColourMask& mask);

// A window shape holding exactly the pixels that are not keyed.
Region UnkeyedRegion(const ColourMask& mask);

}  // namespace dw::platform
