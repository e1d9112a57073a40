/*
 * Checks on the fake clock that WaitSeconds lasts as long as asked, keeps timers firing, and
 * returns at once when there is nothing to wait for.
 */
#include <gtest/gtest.h>

#include "platform/loop/Timer.h"
#include "shell/Helpers.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

class WaitSecondsTest : public test::AppTest {};

TEST_F(WaitSecondsTest, AWaitAcrossMidnightLastsWhatWasAskedAndTimersRun) {
  // Two seconds from 23:59:59.500 end at 00:00:01.500, where the time of day is smaller than at
  // the start.
  platform.Clock().SetLocal({2024, 3, 15, 23, 59, 59, 500});
  int ticks = 0;
  platform::Timer timer(platform.Loop(), 100);
  timer.SetOnTimer([&] { ++ticks; });
  const auto start = platform.Clock().Now();
  WaitSeconds(2);
  const auto waited = platform.Clock().Now() - start;
  EXPECT_GE(waited, std::chrono::seconds(2));
  EXPECT_LT(waited, std::chrono::milliseconds(2100));
  EXPECT_GE(ticks, 19);
  EXPECT_LE(ticks, 21);
}

TEST_F(WaitSecondsTest, ZeroOrLessReturnsAtOnce) {
  const auto start = platform.Clock().Now();
  WaitSeconds(-1);
  WaitSeconds(0);
  // NaN compares false with every number, so a test for "<= 0" alone would not catch it.
  WaitSeconds(std::nan(""));
  EXPECT_EQ(platform.Clock().Now(), start);
}

}  // namespace
}  // namespace dw
