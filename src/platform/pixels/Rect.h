#pragma once
// A rectangle in pixels: left, top, width, height. Width and height are never
// negative once made through Make(). Edges are worked out in 64 bits and
// clamped to the int range, so a rectangle read from a file with huge numbers
// (x near INT_MAX, a width of INT_MAX) never wraps around to a negative edge.
#include <algorithm>
#include <climits>
#include <cstdint>

namespace dw::platform {

// A 64-bit result cut to the int range.
constexpr int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  // Negative sizes count as 0.
  static Rect Make(int x, int y, int w, int h) { return Rect{x, y, std::max(w, 0), std::max(h, 0)}; }
  // From edges that may lie anywhere in 64 bits; an empty rectangle when
  // right <= left or bottom <= top.
  static Rect FromEdges(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const int l = ClampToInt(left), t = ClampToInt(top);
    return Rect{l, t, ClampToInt(std::max<int64_t>(right - l, 0)), ClampToInt(std::max<int64_t>(bottom - t, 0))};
  }

  int64_t Right64() const { return int64_t{x} + w; }
  int64_t Bottom64() const { return int64_t{y} + h; }
  int Right() const { return ClampToInt(Right64()); }
  int Bottom() const { return ClampToInt(Bottom64()); }
  bool Empty() const { return w <= 0 || h <= 0; }
  bool Contains(int px, int py) const { return px >= x && py >= y && px < Right64() && py < Bottom64(); }
  bool Contains(const Rect& r) const {
    return r.Empty() || (r.x >= x && r.y >= y && r.Right64() <= Right64() && r.Bottom64() <= Bottom64());
  }
  Rect Intersect(const Rect& o) const {
    return FromEdges(std::max(x, o.x), std::max(y, o.y), std::min(Right64(), o.Right64()),
                     std::min(Bottom64(), o.Bottom64()));
  }
  // The smallest rectangle holding both (an empty one adds nothing).
  Rect Union(const Rect& o) const {
    if (o.Empty()) return *this;
    if (Empty()) return o;
    return FromEdges(std::min(x, o.x), std::min(y, o.y), std::max(Right64(), o.Right64()),
                     std::max(Bottom64(), o.Bottom64()));
  }
  // Moved by (dx, dy); edges that would leave the int range stop at it.
  Rect Offset(int dx, int dy) const { return Rect{ClampToInt(int64_t{x} + dx), ClampToInt(int64_t{y} + dy), w, h}; }
  int64_t Area() const { return Empty() ? 0 : int64_t{w} * h; }
  bool operator==(const Rect&) const = default;
};

}  // namespace dw::platform
