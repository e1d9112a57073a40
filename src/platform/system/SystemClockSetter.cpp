/*
 * Reads and sets CLOCK_REALTIME behind the SystemClockSetter interface, keeping no state of its
 * own.
 */
#include "platform/system/SystemClockSetter.h"

#include <cerrno>
#include <time.h>

namespace dw::platform {
namespace {

class RealtimeClockSetter final : public SystemClockSetter {
 public:
  std::time_t UtcNow() const override { return std::time(nullptr); }
  int SetUtc(std::time_t utc) override {
    // Zero nanoseconds: the clock lands on the start of the given second.
    const timespec at{utc, 0};
    return ::clock_settime(CLOCK_REALTIME, &at) == 0 ? 0 : errno;
  }
};

}  // namespace

std::shared_ptr<SystemClockSetter> MakeSystemClockSetter() { return std::make_shared<RealtimeClockSetter>(); }

}  // namespace dw::platform
