#include "platform/forms/TimerControl.h"

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"

namespace dw::platform {

// A timer control starts enabled with interval 0: it runs once an interval is set.
TimerControl::TimerControl(Form& owner, std::string name, int index)
    : Control(owner, std::move(name), index), timer_(owner.GetDesktop().Loop(), 0, true) {
  SetVisible(false);
}

void TimerControl::SetEnabled(bool on) { timer_.SetEnabled(on && !unloaded_); }

void TimerControl::Resume() {
  if (!unloaded_) timer_.Resume();
}

void TimerControl::Unloading() {
  unloaded_ = true;
  timer_.SetEnabled(false);
}

}  // namespace dw::platform
