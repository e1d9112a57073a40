#pragma once
// The shape of a window: which of its pixels belong to it. A form with a
// region draws and catches the pointer only inside it. Held as one byte per
// pixel over the window's size; pixels beyond that size are outside.
#include <cstdint>
#include <vector>

#include "platform/pixels/Rect.h"

namespace dw::platform {

class Region {
 public:
  Region() = default;  // holds no pixel
  // The union of rects, cut to width x height. Negative sizes count as 0.
  static Region FromRects(int width, int height, const std::vector<Rect>& rects);
  // One byte per pixel, non-zero inside, rows of width bytes. A mask of the
  // wrong length gives an empty region.
  static Region FromMask(int width, int height, const std::vector<std::uint8_t>& mask);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && mask_[Index(x, y)] != 0;
  }
  // The inside pixels of row y from x on, or nullptr outside the region's size.
  const std::uint8_t* Row(int y) const {
    return (y >= 0 && y < height_) ? mask_.data() + Index(0, y) : nullptr;
  }
  void Add(const Rect& r) { Set(r, 1); }
  void Subtract(const Rect& r) { Set(r, 0); }
  bool Empty() const;
  // Every pixel of width x height lies inside.
  bool Covers(int width, int height) const;
  // The smallest rectangle holding every inside pixel.
  Rect Bounds() const;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  void Set(const Rect& r, std::uint8_t value);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> mask_;
};

}  // namespace dw::platform
