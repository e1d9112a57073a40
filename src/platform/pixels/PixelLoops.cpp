/*
 * Fills and frames rectangles and ellipses with a colour that replaces what was there, alpha
 * included, and copies rectangles through the blit. Each filled or framed shape comes down to
 * FillRect, whose intersection with the target does the clipping, so a shape may reach outside it.
 * Ellipses are drawn as one-row rectangles, with EllipseSpan giving each row's extent.
 */
#include "platform/pixels/PixelLoops.h"

#include <algorithm>
#include <cmath>

#include "platform/pixels/Blit.h"

namespace dw::platform {

void FillRect(Surface& target, const Rect& r, uint32_t argb) {
  const Rect cut = r.Intersect(Rect{0, 0, target.Width(), target.Height()});
  for (int y = cut.y; y < cut.Bottom(); ++y) std::fill_n(target.Row(y) + cut.x, cut.w, argb);
}

void CopyRect(const Surface& src, const Rect& from, Surface& target, int x, int y) {
  // The blit's clipping works in 64 bits, whatever the numbers.
  Copy(target, x, y, src, from);
}

void FrameRect(Surface& target, const Rect& r, int width, uint32_t argb) {
  // A border wider than the shorter side is cut to it: a 10 x 4 rectangle with width 9 gets 4, and
  // the top band alone fills it.
  width = std::clamp(width, 0, std::min(r.w, r.h));
  if (width == 0) return;
  FillRect(target, Rect{r.x, r.y, r.w, width}, argb);
  FillRect(target, Rect{r.x, ClampToInt(r.Bottom64() - width), r.w, width}, argb);
  FillRect(target, Rect{r.x, r.y, width, r.h}, argb);
  FillRect(target, Rect{ClampToInt(r.Right64() - width), r.y, width, r.h}, argb);
}

namespace {
// The pixels [left, right) of row y inside the ellipse inscribed in r.
bool EllipseSpan(const Rect& r, int y, int& left, int& right) {
  // Measured at the row's centre. For a 4 x 4 rectangle at 0, row 0 has dy = -0.75 and half =
  // 1.32, so the edges 0.68 and 3.32 round to 1 and 3: pixels 1 and 2.
  if (r.Empty() || y < r.y || y >= r.Bottom()) return false;
  const double a = r.w / 2.0, b = r.h / 2.0;
  const double dy = (y + 0.5 - (r.y + b)) / b;
  if (dy * dy > 1.0) return false;
  const double half = a * std::sqrt(1.0 - dy * dy);
  left = ClampToInt(std::llround(r.x + a - half));
  right = ClampToInt(std::llround(r.x + a + half));
  return true;
}

// The rows of r that lie on the target: a huge figure costs only its visible rows.
int FirstRow(const Rect& r) { return std::max(r.y, 0); }
int EndRow(const Rect& r, const Surface& target) {
  return static_cast<int>(std::min<int64_t>(r.Bottom64(), target.Height()));
}
}  // namespace

void FillEllipse(Surface& target, const Rect& r, uint32_t argb) {
  int l = 0, rt = 0;
  for (int y = FirstRow(r); y < EndRow(r, target); ++y)
    if (EllipseSpan(r, y, l, rt)) FillRect(target, Rect::FromEdges(l, y, rt, y + 1), argb);
}

void FrameEllipse(Surface& target, const Rect& r, int width, uint32_t argb) {
  if (width <= 0) return;
  const Rect inner = Rect::FromEdges(int64_t{r.x} + width, int64_t{r.y} + width, r.Right64() - width,
                                     r.Bottom64() - width);
  int l = 0, rt = 0, il = 0, ir = 0;
  for (int y = FirstRow(r); y < EndRow(r, target); ++y) {
    if (!EllipseSpan(r, y, l, rt)) continue;
    // Where the row misses the inner ellipse, or a thick outline leaves none, the first fill takes
    // the whole span and the second is empty.
    if (!EllipseSpan(inner, y, il, ir) || ir <= il) il = ir = rt;
    FillRect(target, Rect::FromEdges(l, y, il, y + 1), argb);
    FillRect(target, Rect::FromEdges(ir, y, rt, y + 1), argb);
  }
}

}  // namespace dw::platform
