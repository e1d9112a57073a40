/*
 * Draws a figure inside the control's bounds from a few stored settings. The setters store a value
 * and call Changed(); Paint asks Figure() for the rectangle, draws the fill and then lays the
 * border over it. Rounded kinds are drawn row by row here, with CornerInset giving the cut at each
 * end, while ellipses and plain rectangles go to the shared pixel loops.
 */
#include "platform/forms/Shape.h"

#include <algorithm>
#include <cmath>

#include "platform/pixels/PixelLoops.h"

namespace dw::platform {

void Shape::SetKind(ShapeKind kind) {
  kind_ = kind;
  Changed();
}

void Shape::SetFillSolid(bool on) {
  fillSolid_ = on;
  Changed();
}

void Shape::SetFillColour(uint32_t colour) {
  fill_ = colour & 0xFFFFFFu;
  Changed();
}

void Shape::SetBorderWidth(int width) {
  borderWidth_ = std::clamp(width, 0, 8192);
  Changed();
}

void Shape::SetBorderColour(uint32_t colour) {
  border_ = colour & 0xFFFFFFu;
  Changed();
}

Rect Shape::Figure() const {
  const Rect r = Bounds();
  if (kind_ != ShapeKind::Square && kind_ != ShapeKind::Circle && kind_ != ShapeKind::RoundedSquare) return r;
  const int side = std::min(r.w, r.h);
  // A 100 by 60 control at 0, 0 gives a side of 60 at x 20, y 0.
  return Rect{r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
}

namespace {

// How far row y of a rectangle with corners of radius rad is cut in at
// each side (0 between the corners).
int CornerInset(const Rect& r, int rad, int y) {
  if (rad <= 0) return 0;
  // dy counts rows away from the corner's centre, from 1 at the nearest row to rad at the
  // outermost; -1 marks a row between the corners.
  int dy = -1;
  if (y < r.y + rad) dy = r.y + rad - y;
  else if (y >= r.Bottom() - rad) dy = y - (r.Bottom() - rad - 1);
  if (dy < 0) return 0;
  // The pixel centre's distance from the corner circle's centre.
  const double d = dy - 0.5;
  // With rad 10 the outermost row has d 9.5 and across about 3.1, so it is cut in by 7; the row
  // nearest the centre has d 0.5 and is not cut in.
  const double across = std::sqrt(std::max(0.0, double(rad) * rad - d * d));
  return rad - static_cast<int>(std::lround(across));
}

void FillRoundRect(Surface& target, const Rect& r, int rad, uint32_t argb) {
  for (int y = r.y; y < r.Bottom(); ++y) {
    const int in = CornerInset(r, rad, y);
    FillRect(target, Rect{r.x + in, y, r.w - 2 * in, 1}, argb);
  }
}

// The ring between the figure and the figure shrunk by the border width.
void FrameRoundRect(Surface& target, const Rect& r, int rad, int width, uint32_t argb) {
  const Rect inner{r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width};
  // Taking the border width off the radius keeps the inner and outer corners on the same centre,
  // until the width exceeds the radius and the inner corners turn square.
  const int innerRad = std::max(0, rad - width);
  for (int y = r.y; y < r.Bottom(); ++y) {
    const int in = CornerInset(r, rad, y);
    const int left = r.x + in, right = r.Right() - in;
    // Rows outside the inner rectangle are border from end to end, and so is the whole figure when
    // the border is too wide to leave an inside.
    if (inner.w <= 0 || inner.h <= 0 || y < inner.y || y >= inner.Bottom()) {
      FillRect(target, Rect{left, y, right - left, 1}, argb);
      continue;
    }
    const int innerIn = CornerInset(inner, innerRad, y);
    const int innerLeft = inner.x + innerIn, innerRight = inner.Right() - innerIn;
    FillRect(target, Rect{left, y, innerLeft - left, 1}, argb);
    FillRect(target, Rect{innerRight, y, right - innerRight, 1}, argb);
  }
}

}  // namespace

void Shape::Paint(Surface& target) const {
  const Rect f = Figure();
  if (Rounded()) {
    const int rad = std::min(f.w, f.h) / 6;
    if (fillSolid_) FillRoundRect(target, f, rad, ArgbFromColour(fill_));
    if (borderWidth_ > 0) FrameRoundRect(target, f, rad, borderWidth_, ArgbFromColour(border_));
    return;
  }
  const bool round = kind_ == ShapeKind::Oval || kind_ == ShapeKind::Circle;
  if (fillSolid_) round ? FillEllipse(target, f, ArgbFromColour(fill_)) : FillRect(target, f, ArgbFromColour(fill_));
  if (borderWidth_ > 0)
    round ? FrameEllipse(target, f, borderWidth_, ArgbFromColour(border_))
          : FrameRect(target, f, borderWidth_, ArgbFromColour(border_));
}

}  // namespace dw::platform
