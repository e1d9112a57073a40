#pragma once
// A windowless drawn figure: rectangle, square, oval or circle, with an
// optional fill and border. It ignores the pointer.
#include "platform/forms/Control.h"

namespace dw::platform {

enum class ShapeKind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };

class Shape : public Control {
 public:
  using Control::Control;

  ShapeKind Kind() const { return kind_; }
  void SetKind(ShapeKind kind);
  // The fill is drawn when FillSolid is set.
  bool FillSolid() const { return fillSolid_; }
  void SetFillSolid(bool on);
  uint32_t FillColour() const { return fill_; }
  void SetFillColour(uint32_t colour);
  // Border width 0 draws no border.
  void SetBorderWidth(int width);
  void SetBorderColour(uint32_t colour);

  // Rounded kinds round their corners with a radius of a sixth of the
  // figure's shorter side.
  void Paint(Surface& target) const override;
  bool TakesPointer() const override { return false; }

 private:
  // The figure's rectangle: squares and circles are centred in the control.
  Rect Figure() const;
  bool Rounded() const { return kind_ == ShapeKind::RoundedRectangle || kind_ == ShapeKind::RoundedSquare; }

  ShapeKind kind_ = ShapeKind::Rectangle;
  bool fillSolid_ = false;
  uint32_t fill_ = 0;
  int borderWidth_ = 1;
  uint32_t border_ = 0;
};

}  // namespace dw::platform
