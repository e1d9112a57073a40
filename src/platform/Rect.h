#pragma once
// A rectangle in pixels: left, top, width, height. Width and height are never
// negative once made through Make().
#include <algorithm>

namespace dw::platform {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  // Negative sizes count as 0.
  static Rect Make(int x, int y, int w, int h) { return Rect{x, y, std::max(w, 0), std::max(h, 0)}; }

  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool Contains(const Rect& r) const {
    return r.Empty() || (r.x >= x && r.y >= y && r.Right() <= Right() && r.Bottom() <= Bottom());
  }
  Rect Intersect(const Rect& o) const {
    const int l = std::max(x, o.x), t = std::max(y, o.y);
    const int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
    return Rect::Make(l, t, r - l, b - t);
  }
  Rect Offset(int dx, int dy) const { return Rect{x + dx, y + dy, w, h}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace dw::platform
