#pragma once
// A timer of the event loop: fires OnTimer from the loop every Interval()
// milliseconds while enabled. Interval 0 never fires. A timer may be enabled,
// disabled or re-armed inside its own callback, and is never re-entered while
// that callback runs. A timer left behind by its loop does nothing.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/loop/Clock.h"
#include "platform/loop/EventLoop.h"

namespace dw::platform {

class EventLoop;

class Timer {
 public:
  explicit Timer(EventLoop& loop, int intervalMs = 0, bool enabled = true);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  // Negative counts as 0. Restarts the count while enabled.
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  // Enabling starts a fresh count; enabling an enabled timer changes nothing.
  void SetEnabled(bool on);
  // Enables the timer again on its old count: a tick that fell due while it
  // was off comes at once. For holding a timer off for a moment, again and
  // again, without pushing its ticks away each time.
  void Resume() { enabled_ = true; }
  void SetOnTimer(std::function<void()> fn);
  // The callback of this timer is running now.
  bool Running() const { return running_; }

 private:
  friend class EventLoop;
  bool CanFire() const { return enabled_ && interval_ > 0 && !running_; }
  void Arm();

  std::weak_ptr<EventLoop::TimerTable> table_;
  std::uint64_t id_ = 0;
  int interval_ = 0;
  bool enabled_ = true;
  bool running_ = false;
  SteadyTime due_{};
  std::shared_ptr<std::function<void()>> onTimer_;
};

}  // namespace dw::platform
