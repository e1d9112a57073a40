#pragma once
// The timer as a control of a form: it belongs to the form, carries a name
// and a tag, and stops for good when its form is unloaded.
#include "platform/forms/Control.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"

namespace dw::platform {

class TimerControl : public Control {
 public:
  TimerControl(Form& owner, std::string name, int index);

  int Interval() const { return timer_.Interval(); }
  void SetInterval(int ms) { timer_.SetInterval(ms); }
  bool Enabled() const override { return timer_.Enabled(); }
  void SetEnabled(bool on) override;
  // On again on the old count (see Timer::Resume); nothing once unloaded.
  void Resume();
  void SetOnTimer(std::function<void()> fn) { timer_.SetOnTimer(std::move(fn)); }

  bool TakesPointer() const override { return false; }
  void Unloading() override;

 private:
  Timer timer_;
  bool unloaded_ = false;
};

}  // namespace dw::platform
