#pragma once
// Time as the platform layer sees it. Every interval, wait and timer measures
// on the steady clock; the local date and time is read only where a value must
// show the time of day. Tests use FakeClock, which they move on by hand.
#include <chrono>

namespace dw::platform {

using SteadyTime = std::chrono::steady_clock::time_point;
using Millis = std::chrono::milliseconds;

// The local calendar date and wall-clock time.
struct LocalDateTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // Seconds since local midnight, with the milliseconds as a fraction.
  double SecondsSinceMidnight() const {
    return hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0;
  }
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time; never jumps, never wraps at midnight.
  virtual SteadyTime Now() const = 0;
  virtual LocalDateTime Local() const = 0;
  // Blocks the thread for d (the fake clock moves on by d instead).
  virtual void SleepFor(std::chrono::nanoseconds d) = 0;
  // True when waiting really passes time; false for a clock that tests move.
  virtual bool Blocks() const = 0;

  double SecondsSinceMidnight() const { return Local().SecondsSinceMidnight(); }
};

}  // namespace dw::platform
