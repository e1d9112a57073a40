/*
 * Builds and queries a window shape held as a row-by-row byte mask. Both factories fix the size
 * and zero the mask before marking pixels; later edits are clipped to that size.
 */
#include "platform/pixels/Region.h"

#include <algorithm>

namespace dw::platform {

namespace {
// Larger regions are refused: no window of ours is that big.
constexpr int kMaxSide = 16384;
}  // namespace

Region Region::FromRects(int width, int height, const std::vector<Rect>& rects) {
  Region r;
  r.width_ = std::clamp(width, 0, kMaxSide);
  r.height_ = std::clamp(height, 0, kMaxSide);
  // One zero side clears both, so an area of nothing is 0 x 0.
  if (r.width_ == 0 || r.height_ == 0) r.width_ = r.height_ = 0;
  r.mask_.assign(static_cast<std::size_t>(r.width_) * static_cast<std::size_t>(r.height_), 0);
  for (const Rect& rect : rects) r.Add(rect);
  return r;
}

Region Region::FromMask(int width, int height, const std::vector<std::uint8_t>& mask) {
  Region r = FromRects(width, height, {});
  // A clamped size is refused too: 20000 x 10 became 16384 x 10, whose rows no longer match the
  // mask's.
  if (mask.size() != r.mask_.size() || r.width_ != width || r.height_ != height) return FromRects(0, 0, {});
  std::transform(mask.begin(), mask.end(), r.mask_.begin(), [](std::uint8_t v) { return v ? 1 : 0; });
  return r;
}

void Region::Set(const Rect& rect, std::uint8_t value) {
  // Uncut, a rect past the right edge would spill into the next row.
  const Rect cut = rect.Intersect(Rect{0, 0, width_, height_});
  for (int y = cut.y; y < cut.Bottom(); ++y)
    std::fill_n(mask_.begin() + static_cast<std::ptrdiff_t>(Index(cut.x, y)), cut.w, value);
}

bool Region::Covers(int width, int height) const {
  if (width > width_ || height > height_) return false;
  for (int y = 0; y < height; ++y)
    if (std::find(Row(y), Row(y) + width, std::uint8_t{0}) != Row(y) + width) return false;
  return true;
}

bool Region::Empty() const { return std::none_of(mask_.begin(), mask_.end(), [](std::uint8_t v) { return v; }); }

Rect Region::Bounds() const {
  // Starts inverted: the first inside pixel sets all four edges, and r stays -1 without one.
  int l = width_, t = height_, r = -1, b = -1;
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = Row(y);
    for (int x = 0; x < width_; ++x) {
      if (!row[x]) continue;
      l = std::min(l, x);
      r = std::max(r, x);
      t = std::min(t, y);
      b = std::max(b, y);
    }
  }
  // Both edges are inclusive: columns 3 to 5 give width 3.
  return r < 0 ? Rect{} : Rect{l, t, r - l + 1, b - t + 1};
}

}  // namespace dw::platform
