#pragma once
// The jog wheel of a screen: a round control turned by the finger. Its value
// stays between Min and Max.
#include "platform/Control.h"

namespace dw {

class TouchWheel : public platform::Control {
 public:
  TouchWheel(platform::Form& owner, std::string name, int index);

  double Max() const { return max_; }
  double Min() const { return min_; }
  double Value() const { return value_; }
  // Each setter keeps Value between Min and Max.
  void SetMax(double v);
  void SetMin(double v);
  void SetValue(double v);

  // Prepares the wheel's drawing for its current size.
  void Setup();

  // The screen hit-tests the wheel itself and passes its touches on, so the
  // pointer goes to the screen, not to this control.
  bool TakesPointer() const override { return false; }
  // The point passed on is relative to the wheel's top left corner. Turning,
  // zones and the wheel's hold timer are not built yet, so these do nothing.
  virtual void MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void MouseMove(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void MouseUp(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}

 private:
  double max_ = 10000;
  double min_ = 0;
  double value_ = 0;
};

}  // namespace dw
