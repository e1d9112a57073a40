#pragma once
// A control that fills its rectangle with green and counts how often it was
// painted: shows which controls a composition repainted.
#include "platform/pixels/PixelLoops.h"
#include "platform/forms/Control.h"

namespace dw::test {

class PaintCounter : public platform::Control {
 public:
  using Control::Control;
  void Paint(platform::Surface& target) const override {
    ++paints;
    platform::FillRect(target, Bounds(), 0xFF00FF00u);
  }
  mutable int paints = 0;
};

}  // namespace dw::test
