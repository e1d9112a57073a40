#include "platform/pixels/Surface.h"

#include <algorithm>

namespace dw::platform {

SurfaceView::SurfaceView(Surface& s) : data_(s.Data()), width_(s.Width()), height_(s.Height()), stride_(s.Stride()) {}

SurfaceView SurfaceView::Sub(const Rect& r) const {
  const Rect c = r.Intersect(Bounds());
  if (c.Empty()) return {};
  return SurfaceView(Row(c.y) + c.x, c.w, c.h, stride_);
}

ConstSurfaceView::ConstSurfaceView(const Surface& s)
    : data_(s.Data()), width_(s.Width()), height_(s.Height()), stride_(s.Stride()) {}

ConstSurfaceView ConstSurfaceView::Sub(const Rect& r) const {
  const Rect c = r.Intersect(Bounds());
  if (c.Empty()) return {};
  return ConstSurfaceView(Row(c.y) + c.x, c.w, c.h, stride_);
}

Surface::Surface(int width, int height, uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  charge_ = DrawingMemoryCharge(SurfaceBytes(width_, height_));
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
}

Surface::Surface(int width, int height, Unfilled) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  charge_ = DrawingMemoryCharge(SurfaceBytes(width_, height_));
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

Surface::Surface(Surface&& other) noexcept
    : width_(other.width_), height_(other.height_), charge_(std::move(other.charge_)),
      pixels_(std::move(other.pixels_)) {
  other.width_ = other.height_ = 0;
  other.pixels_.clear();
}

Surface& Surface::operator=(const Surface& other) {
  if (this == &other) return *this;
  // A frame presented again and again has the same size each time: its
  // memory is kept and written over, not given back and taken anew.
  if (width_ == other.width_ && height_ == other.height_ && pixels_.size() == other.pixels_.size()) {
    std::copy(other.pixels_.begin(), other.pixels_.end(), pixels_.begin());
    return *this;
  }
  {
    Surface copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    width_ = other.width_;
    height_ = other.height_;
    charge_ = std::move(other.charge_);
    pixels_ = std::move(other.pixels_);
    other.width_ = other.height_ = 0;
    other.pixels_.clear();
  }
  return *this;
}

void Surface::Fill(uint32_t argb) { std::fill(pixels_.begin(), pixels_.end(), argb); }

}  // namespace dw::platform
