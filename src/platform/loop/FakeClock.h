#pragma once
// A clock that tests move by hand. Its local date and time advance together
// with its steady time (no daylight-saving jumps); SleepFor moves it on.
#include "platform/loop/Clock.h"

namespace dw::platform {

class FakeClock : public Clock {
 public:
  // Starts at 2000-01-01 12:00:00.000 local time.
  FakeClock();

  SteadyTime Now() const override { return now_; }
  LocalDateTime Local() const override;
  void SleepFor(std::chrono::nanoseconds d) override { Advance(d); }
  bool Blocks() const override { return false; }

  // Moves time on; a negative step is ignored (steady time never goes back).
  void Advance(std::chrono::nanoseconds d);
  // Sets the local date and time shown from now on; steady time is not touched.
  // Fields out of range are normalised (second 60 is the next minute).
  void SetLocal(const LocalDateTime& local);

 private:
  SteadyTime now_;
  SteadyTime localSetAt_;
  std::chrono::milliseconds localBase_{0};  // local time at localSetAt_, since 1970-01-01
};

}  // namespace dw::platform
