#pragma once
// The real clock: std::chrono::steady_clock and the machine's local time.
#include "platform/loop/Clock.h"

namespace dw::platform {

class SystemClock : public Clock {
 public:
  SteadyTime Now() const override;
  LocalDateTime Local() const override;
  void SleepFor(std::chrono::nanoseconds d) override;
  bool Blocks() const override { return true; }
};

}  // namespace dw::platform
