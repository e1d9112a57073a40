#pragma once
// The jog wheel of a screen. Only its place and the three pointer entries
// the screen calls exist so far; turning, zones and the hold timer of the
// wheel itself are not built yet, so its entries do nothing.
namespace dw {

class TouchWheel {
 public:
  virtual ~TouchWheel() = default;

  // Place on the screen, in pixels.
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  // The point is relative to the wheel's top left corner.
  // The wheel's own press, drag and release handling is not built yet.
  virtual void MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void MouseMove(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void MouseUp(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
};

}  // namespace dw
