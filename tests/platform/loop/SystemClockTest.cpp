// The real clock held at a fixed time of day (DW_FIXED_LOCAL_TIME): only a
// whole "YYYY-MM-DD hh:mm:ss" of a day that exists is taken; the steady
// clock runs on.
#include "platform/loop/SystemClock.h"

#include <gtest/gtest.h>

#include <thread>

namespace dw::platform {
namespace {

TEST(SystemClock, AFixedLocalTimeStandsStillWhileTheSteadyClockRuns) {
  const auto fixed = ParseLocalDateTime("2026-03-14 09:26:53");
  ASSERT_TRUE(fixed.has_value());
  SystemClock clock(*fixed);
  const SteadyTime before = clock.Now();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(clock.Now(), before);
  const LocalDateTime t = clock.Local();
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 14);
  EXPECT_EQ(t.SecondsSinceMidnight(), 9 * 3600 + 26 * 60 + 53);
}

TEST(SystemClock, OnlyAWholeDateAndTimeOfADayThatExistsIsTaken) {
  for (const char* text : {"", "2026-03-14", "2026-03-14 09:26", "2026-03-14 09:26:53x", "2026-02-30 12:00:00",
                           "2026-13-01 12:00:00", "2026-04-31 12:00:00", "2026-03-14 24:00:00",
                           "2026-03-14 09:60:00", "tomorrow"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseLocalDateTime(text).has_value());
  }
  EXPECT_TRUE(ParseLocalDateTime("2024-02-29 23:59:59").has_value());
}

}  // namespace
}  // namespace dw::platform
