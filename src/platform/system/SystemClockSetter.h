#pragma once
// The machine's wall clock, read and set in UTC seconds. Setting it needs
// the right to change the system time (CAP_SYS_TIME); tests put a recording
// setter in its place and never reach the real clock.
#include <ctime>
#include <memory>

namespace dw::platform {

class SystemClockSetter {
 public:
  virtual ~SystemClockSetter() = default;
  // The wall clock now, in seconds since 1970-01-01 UTC.
  virtual std::time_t UtcNow() const = 0;
  // Sets the wall clock; 0, or the error number (EPERM without the right).
  virtual int SetUtc(std::time_t utc) = 0;
};

// The real wall clock (clock_gettime and clock_settime on CLOCK_REALTIME).
std::shared_ptr<SystemClockSetter> MakeSystemClockSetter();

}  // namespace dw::platform
