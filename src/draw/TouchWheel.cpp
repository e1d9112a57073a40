#include "draw/TouchWheel.h"

#include <algorithm>

namespace dw {

TouchWheel::TouchWheel(platform::Form& owner, std::string name, int index) : Control(owner, std::move(name), index) {}

void TouchWheel::SetMax(double v) {
  max_ = v;
  SetValue(value_);
}

void TouchWheel::SetMin(double v) {
  min_ = v;
  SetValue(value_);
}

void TouchWheel::SetValue(double v) { value_ = min_ <= max_ ? std::clamp(v, min_, max_) : min_; }

// Drawing and turning the wheel are not built yet.
void TouchWheel::Setup() {}

}  // namespace dw
