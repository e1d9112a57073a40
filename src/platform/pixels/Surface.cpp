#include "platform/pixels/Surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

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

Surface::Surface(int width, int height, uint32_t fill) : Surface(width, height, Unfilled{}) { Fill(fill); }

Surface::Surface(int width, int height, Unfilled) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  charge_ = DrawingMemoryCharge(SurfaceBytes(width_, height_));
  pixels_ = NewPixels();
}

Surface::Surface(const Surface& other)
    : width_(other.width_), height_(other.height_), charge_(other.charge_), pixels_(NewPixels()) {
  std::copy_n(other.Data(), PixelCount(), Data());
}

Surface::PixelBlock Surface::NewPixels() const {
  const std::size_t count = PixelCount();
  if (count == 0) return nullptr;
  return PixelBlock(static_cast<uint32_t*>(::operator new(count * sizeof(uint32_t), kLine)));
}

Surface::Surface(Surface&& other) noexcept
    : width_(other.width_), height_(other.height_), charge_(std::move(other.charge_)),
      pixels_(std::move(other.pixels_)) {
  other.width_ = other.height_ = 0;
}

Surface& Surface::operator=(const Surface& other) {
  if (this == &other) return *this;
  // A frame presented again and again has the same size each time: its
  // memory is kept and written over, not given back and taken anew.
  if (width_ == other.width_ && height_ == other.height_) {
    std::copy_n(other.Data(), PixelCount(), Data());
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
  }
  return *this;
}

// Every pixel takes the same value, so one block of them is written and then
// copied over the rest: the copies run at the library's copying speed in any
// build, also one whose loops are not turned into vector stores (a debug
// build, or the fuzz build's instrumented one, where a pixel loop costs a
// call a pixel), and the block stays in the nearest cache meanwhile.
void Surface::Fill(uint32_t argb) {
  constexpr std::size_t kBlockPixels = 1024;
  const std::size_t total = PixelCount();
  const std::size_t block = std::min(total, kBlockPixels);
  std::fill_n(Data(), block, argb);
  for (std::size_t at = block; at < total; at += block)
    std::memcpy(Data() + at, Data(), std::min(block, total - at) * sizeof(uint32_t));
}

}  // namespace dw::platform
