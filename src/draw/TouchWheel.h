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

 private:
  double max_ = 10000;
  double min_ = 0;
  double value_ = 0;
};

}  // namespace dw
