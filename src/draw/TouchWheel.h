#pragma once
// The jog wheel of a screen: finger movement in a circle turns a value
// between Min and Max, a short press gives one of nine zone codes (0 to 8),
// a press held still gives the zone code plus 9 every 100 ms. The screen
// shows the wheel's picture itself and passes its own pointer events in,
// relative to the wheel's top left corner; the control stays hidden.
//
// The zones form a three-by-three key pad: 0 1 2 across the top, 3 4 5
// through the middle, 6 7 8 across the bottom. The centre key (4) is the
// disc 60 pixels inside the rim, the corners lie outside the circle, the
// others are 60-pixel bands along the edges; the rest of the ring turns.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/forms/Control.h"
#include "platform/loop/Events.h"
#include "platform/pixels/Surface.h"
#include "platform/loop/Timer.h"

namespace dw {

namespace platform {
class Shape;
}

class TouchWheel : public platform::Control {
 public:
  TouchWheel(platform::Form& owner, std::string name, int index);

  // Writing a bound or the value sets it as given: no check, no event. Only
  // turning keeps the value between Min and Max.
  double Max() const { return max_; }
  double Min() const { return min_; }
  double Value() const { return value_; }
  void SetMax(double v) { max_ = v; }
  void SetMin(double v) { min_ = v; }
  void SetValue(double v) { value_ = v; }

  // Copies the form's picture at (X, Y), the wheel's size, onto the wheel's
  // own surface once.
  void MakeTransparent(int32_t X, int32_t Y);
  // Shows the outline of the wheel and of its centre key (two circles).
  void ShowCircles();
  // Measures the circle from the current size; the first show does it too.
  void Setup();

  // The screen's pointer events, in the wheel's pixels.
  virtual void MouseDown(int Button, int Shift, float X, float Y);
  virtual void MouseMove(int Button, int Shift, float X, float Y);
  virtual void MouseUp(int Button, int Shift, float X, float Y);

  // Raised after every turning step applied to Value, also when the value
  // stood at a bound and did not move.
  platform::Handler Change;
  // A zone code: 0 to 8 for a short press, 9 to 17 for a held one.
  std::function<void(int16_t Index)> Click;

  // The zone code of a point in the wheel's pixels; none in the turning ring,
  // and on a wheel without area.
  std::optional<int16_t> Zone(float x, float y) const;

  // The screen hit-tests the wheel itself and passes its touches on.
  bool TakesPointer() const override { return false; }
  void SetBounds(int x, int y, int w, int h) override;
  void Paint(platform::Surface& target) const override;
  void Unloading() override { TimerDown.SetEnabled(false); }

  // Hold detection: every 100 ms while a press lasts.
  platform::Timer TimerDown;

 protected:
  void Showing() override { Setup(); }

 private:
  void HoldTick();
  // One turning step measured from the last point inside the circle.
  void Turn(float x, float y);
  void RaiseClick(int16_t index);

  double max_ = 10000;
  double min_ = 0;
  double value_ = 0;

  float Radius = 0;
  float CenterX = 0;
  float CenterY = 0;
  bool Pressed = false;
  bool Tracking = false;
  float PressX = 0, PressY = 0;
  float LastX = 0, LastY = 0;
  int16_t HoldTicks = 0;
  double LastSlope = 0;
  bool TurningUp = false;

  platform::Surface surface_;
  platform::Shape* OutCircle = nullptr;
  platform::Shape* InCircle = nullptr;
};

}  // namespace dw
