/*
 * Keeps the kind, fill and border of a shape and draws them on a surface. Every setter stores its
 * value and then calls Changed(). Paint takes its rectangle from Figure and draws the fill before
 * the border, so that the border lies on top.
 */
#include "platform/Shape.h"

#include <algorithm>

#include "platform/PixelLoops.h"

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
  // The top byte is dropped: 0xFF0000FF is kept as 0x0000FF, and Paint gets its alpha from
  // ArgbFromColour.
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
  // The equal-sided kinds take the shorter side, centred: bounds of 100 x 60 at 0,0 give 60 x 60
  // at 20,0.
  const int side = std::min(r.w, r.h);
  return Rect{r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
}

void Shape::Paint(Surface& target) const {
  const Rect f = Figure();
  const bool round = kind_ == ShapeKind::Oval || kind_ == ShapeKind::Circle;
  if (fillSolid_) round ? FillEllipse(target, f, ArgbFromColour(fill_)) : FillRect(target, f, ArgbFromColour(fill_));
  if (borderWidth_ > 0)
    round ? FrameEllipse(target, f, borderWidth_, ArgbFromColour(border_))
          : FrameRect(target, f, borderWidth_, ArgbFromColour(border_));
}

}  // namespace dw::platform
