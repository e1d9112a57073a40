#pragma once
// The real clock: std::chrono::steady_clock and the machine's local time.
// A clock made with a fixed local time answers that time of day for ever
// while its steady time runs on: checks that compare frames showing the
// clock (DW_FIXED_LOCAL_TIME, see Runtime::Open) get the same picture on
// every run.
#include <optional>
#include <string>

#include "platform/loop/Clock.h"

namespace dw::platform {

class SystemClock : public Clock {
 public:
  SystemClock() = default;
  explicit SystemClock(LocalDateTime fixedLocal) : fixedLocal_(fixedLocal) {}
  SteadyTime Now() const override;
  LocalDateTime Local() const override;
  void SleepFor(std::chrono::nanoseconds d) override;
  bool Blocks() const override { return true; }

 private:
  std::optional<LocalDateTime> fixedLocal_;
};

// "YYYY-MM-DD hh:mm:ss" as a local date and time; nullopt for any other
// text or a date that cannot be.
std::optional<LocalDateTime> ParseLocalDateTime(const std::string& text);

}  // namespace dw::platform
