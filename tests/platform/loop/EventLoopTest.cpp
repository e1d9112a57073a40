#include "platform/loop/EventLoop.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/loop/FakeClock.h"
#include "platform/loop/SystemClock.h"
#include "platform/loop/Timer.h"

namespace dw::platform {
namespace {

using std::chrono::milliseconds;

class EventLoopTest : public ::testing::Test {
 protected:
  FakeClock clock;
  EventLoop loop{clock};
};

TEST_F(EventLoopTest, TimersFireOncePerIntervalOverOneSecond) {
  struct Case { int interval; int want; };
  const Case cases[] = {{5, 200}, {20, 50}, {100, 10}, {1, 1000}, {10000, 0}};
  std::vector<std::unique_ptr<Timer>> timers;
  std::vector<int> counts(std::size(cases), 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    timers.push_back(std::make_unique<Timer>(loop, cases[i].interval));
    timers.back()->SetOnTimer([&counts, i] { ++counts[i]; });
  }
  loop.RunFor(milliseconds(1000));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(counts[i], cases[i].want) << cases[i].interval << " ms";
}

TEST_F(EventLoopTest, IntervalZeroOrDisabledNeverFires) {
  int fired = 0;
  Timer zero(loop, 0, true), negative(loop, -5, true), off(loop, 10, false);
  for (Timer* t : {&zero, &negative, &off}) t->SetOnTimer([&] { ++fired; });
  EXPECT_EQ(negative.Interval(), 0);
  loop.RunFor(milliseconds(500));
  EXPECT_EQ(fired, 0);
}

TEST_F(EventLoopTest, TimerDisabledInsideItsCallbackStops) {
  int fired = 0;
  Timer t(loop, 10);
  t.SetOnTimer([&] {
    if (++fired == 3) t.SetEnabled(false);
  });
  loop.RunFor(milliseconds(200));
  EXPECT_EQ(fired, 3);
}

// Switched off and on again: SetEnabled starts a fresh count, so a timer
// switched again and again before it falls due never fires; Resume keeps
// its count, and a tick due meanwhile comes as soon as it is on again.
TEST_F(EventLoopTest, ResumeKeepsTheCountThatSetEnabledStartsAfresh) {
  for (const bool resume : {false, true}) {
    SCOPED_TRACE(resume ? "Resume" : "SetEnabled");
    int fired = 0;
    Timer beat(loop, 100);
    beat.SetOnTimer([&] { ++fired; });
    Timer holder(loop, 30);
    holder.SetOnTimer([&] {
      beat.SetEnabled(false);
      resume ? beat.Resume() : beat.SetEnabled(true);
    });
    loop.RunFor(milliseconds(1000));
    EXPECT_EQ(fired, resume ? 10 : 0);
  }
}

TEST_F(EventLoopTest, TimerReArmedInsideItsCallbackTakesTheNewInterval) {
  std::vector<long long> at;
  const auto start = clock.Now();
  Timer t(loop, 10);
  t.SetOnTimer([&] {
    at.push_back(std::chrono::duration_cast<milliseconds>(clock.Now() - start).count());
    t.SetInterval(50);
  });
  loop.RunFor(milliseconds(120));
  EXPECT_EQ(at, (std::vector<long long>{10, 60, 110}));
}

TEST_F(EventLoopTest, DoEventsInsideACallbackRunsOtherTimersButNotThatOne) {
  int outer = 0, inner = 0, nestedOuter = 0;
  Timer a(loop, 10), b(loop, 10);
  a.SetOnTimer([&] {
    ++outer;
    if (outer > 1) return;
    // Waits 100 ms while pumping, as a handler that waits would.
    for (int i = 0; i < 10; ++i) {
      const int before = outer;
      loop.Sleep(milliseconds(10));
      loop.DoEvents();
      if (outer != before) ++nestedOuter;
    }
  });
  b.SetOnTimer([&] { ++inner; });
  loop.RunFor(milliseconds(10));
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(nestedOuter, 0);
  EXPECT_GE(inner, 10);
}

TEST_F(EventLoopTest, ATimerMayDestroyItselfInItsCallback) {
  int fired = 0;
  auto t = std::make_unique<Timer>(loop, 10);
  t->SetOnTimer([&] {
    ++fired;
    t.reset();
  });
  loop.RunFor(milliseconds(100));
  EXPECT_EQ(fired, 1);
}

// The loop and its clock live in storage that is scribbled over once they
// are gone: a timer that still reached either would follow garbage pointers
// and crash here, in the plain build too, not only under the sanitizers.
TEST_F(EventLoopTest, ATimerOutlivingItsLoopDoesNothing) {
  alignas(FakeClock) unsigned char clockBytes[sizeof(FakeClock)];
  alignas(EventLoop) unsigned char loopBytes[sizeof(EventLoop)];
  auto* clock2 = new (clockBytes) FakeClock();
  auto* loop2 = new (loopBytes) EventLoop(*clock2);
  int fired = 0;
  auto t = std::make_unique<Timer>(*loop2, 10);
  t->SetOnTimer([&] { ++fired; });
  loop2->~EventLoop();
  clock2->~FakeClock();
  std::memset(loopBytes, 0xA5, sizeof loopBytes);
  std::memset(clockBytes, 0xA5, sizeof clockBytes);

  t->SetInterval(20);
  t->SetEnabled(false);
  t->SetEnabled(true);
  t->SetOnTimer([&] { ++fired; });
  EXPECT_EQ(t->Interval(), 20);
  EXPECT_TRUE(t->Enabled());
  t.reset();  // leaving no table behind either
  // The other loop runs on, untouched by the orphan.
  Timer alive(loop, 10);
  alive.SetOnTimer([&] { ++fired; });
  clock.Advance(milliseconds(10));
  loop.DoEvents();
  EXPECT_EQ(fired, 1);
}

TEST_F(EventLoopTest, PostedEventsRunInOrderAndLaterPostsWaitARound) {
  std::string trace;
  loop.Post([&] {
    trace += "a";
    loop.Post([&] { trace += "c"; });
  });
  loop.Post([&] { trace += "b"; });
  loop.DoEvents();
  EXPECT_EQ(trace, "ab");
  loop.DoEvents();
  EXPECT_EQ(trace, "abc");
}

// Idle work waits while a descriptor is ready or events are posted, runs
// one task a round once a round finds nothing to do, never in a nested
// DoEvents, and runs by its latest time in a loop that is never idle.
TEST_F(EventLoopTest, IdleWorkWaitsForARoundWithNothingElseToDo) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string trace;
  loop.WatchFd(fds[0], POLLIN, [&](short) {
    char c;
    if (::read(fds[0], &c, 1) == 1) trace += c;  // one byte a round: ready for three
  });
  ASSERT_EQ(::write(fds[1], "abc", 3), 3);
  loop.PostWhenIdle([&] { trace += "1"; });
  loop.PostWhenIdle([&] {
    trace += "2";
    loop.Quit();
  });
  loop.Post([&] {
    trace += "p";
    loop.DoEvents();  // nested: reads, but runs no idle work
    loop.Post([&] { trace += "q"; });
  });
  const auto start = clock.Now();
  loop.Run();
  EXPECT_EQ(trace, "apbcq12");
  EXPECT_EQ(clock.Now(), start) << "an idle task waiting: no round sleeps";
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST_F(EventLoopTest, IdleWorkRunsByItsLatestTimeInALoopThatIsNeverIdle) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  int rounds = 0;
  loop.WatchFd(fds[0], POLLIN, [&](short) {
    ++rounds;
    loop.Sleep(milliseconds(10));  // never read: ready every round
  });
  const auto start = clock.Now();
  std::chrono::nanoseconds ranAfter{};
  loop.PostWhenIdle(
      [&] {
        ranAfter = clock.Now() - start;
        loop.Quit();
      },
      milliseconds(50));
  loop.Run();
  EXPECT_EQ(ranAfter, milliseconds(50));
  EXPECT_EQ(rounds, 5);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST_F(EventLoopTest, SleepDoesNotPumpAndPumpForDoes) {
  int fired = 0;
  Timer t(loop, 10);
  t.SetOnTimer([&] { ++fired; });
  loop.Sleep(milliseconds(100));
  EXPECT_EQ(fired, 0);
  loop.PumpFor(milliseconds(100));
  EXPECT_GT(fired, 0);
}

TEST_F(EventLoopTest, APumpingWaitOverMidnightLastsItsTimeOnTheSteadyClock) {
  clock.SetLocal(LocalDateTime{2024, 12, 31, 23, 59, 59, 500});
  int ticks = 0;
  Timer t(loop, 100);
  t.SetOnTimer([&] { ++ticks; });
  const auto start = clock.Now();
  loop.PumpFor(std::chrono::seconds(2));
  EXPECT_EQ(clock.Now() - start, std::chrono::seconds(2));
  EXPECT_EQ(ticks, 20);
  const LocalDateTime after = clock.Local();
  EXPECT_EQ(after.year, 2025);
  EXPECT_EQ(after.month, 1);
  EXPECT_EQ(after.day, 1);
  EXPECT_DOUBLE_EQ(after.SecondsSinceMidnight(), 1.5);
}

TEST_F(EventLoopTest, NonPositiveWaitsReturnAtOnce) {
  const auto start = clock.Now();
  loop.PumpFor(milliseconds(0));
  loop.PumpFor(milliseconds(-5));
  EXPECT_EQ(clock.Now(), start);
}

TEST_F(EventLoopTest, WatchedDescriptorRunsItsHandlerWhenReadable) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string got;
  const auto id = loop.WatchFd(fds[0], POLLIN, [&](short) {
    char buf[16];
    const auto n = ::read(fds[0], buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<std::size_t>(n));
  });
  loop.DoEvents();
  EXPECT_EQ(got, "");
  ASSERT_EQ(::write(fds[1], "hi", 2), 2);
  loop.DoEvents();
  EXPECT_EQ(got, "hi");
  loop.Unwatch(id);
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  loop.DoEvents();
  EXPECT_EQ(got, "hi");
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST_F(EventLoopTest, AClosedDescriptorIsDroppedNotSpunOn) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  int calls = 0;
  loop.WatchFd(fds[0], POLLIN, [&](short) { ++calls; });
  ::close(fds[0]);
  ::close(fds[1]);
  loop.DoEvents();
  loop.DoEvents();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(loop.WatchFd(-1, POLLIN, [](short) {}), 0u);
}

// On the real clock the loop's wait polls the descriptors and the round
// after it does not poll again: what turns ready in between, even from a
// handler of that wait, is still served, in time, and timers keep their
// order.
TEST(EventLoopRealClockTest, ADescriptorReadyAfterAWaitIsServedAndTimersKeepTheirOrder) {
  SystemClock clock;
  EventLoop loop(clock);
  int first[2], second[2];
  ASSERT_EQ(::pipe(first), 0);
  ASSERT_EQ(::pipe(second), 0);
  std::string trace;
  const auto drain = [](int fd) {
    char buf[16];
    return ::read(fd, buf, sizeof buf) > 0;
  };
  // The first pipe's handler makes the second one ready.
  loop.WatchFd(first[0], POLLIN, [&](short) {
    if (drain(first[0])) trace += "first,";
    ASSERT_EQ(::write(second[1], "y", 1), 1);
  });
  loop.WatchFd(second[0], POLLIN, [&](short) {
    if (drain(second[0])) trace += "second,";
  });
  Timer early(loop, 300), late(loop, 400);
  early.SetOnTimer([&] {
    early.SetEnabled(false);
    trace += "early,";
  });
  late.SetOnTimer([&] {
    late.SetEnabled(false);
    trace += "late,";
  });
  std::thread writer([&] {
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(::write(first[1], "x", 1), 1);
  });
  const bool done = loop.RunUntil([&] { return trace.ends_with("late,"); }, std::chrono::seconds(5));
  writer.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(trace, "first,second,early,late,");
  for (const int fd : {first[0], first[1], second[0], second[1]}) ::close(fd);
}

TEST_F(EventLoopTest, DeferredWorkRunsWhenTheOutermostHandlerReturns) {
  std::string trace;
  Timer t(loop, 10);
  t.SetOnTimer([&] {
    t.SetEnabled(false);
    loop.DeferUntilUnwound([&] { trace += "freed"; });
    loop.DoEvents();  // nested: must not run it yet
    trace += "handler-done,";
  });
  loop.RunFor(milliseconds(10));
  EXPECT_EQ(trace, "handler-done,freed");
}

TEST(FakeClockTest, LocalTimeFollowsSteadyTimeAndRollsOver) {
  FakeClock clock;
  clock.SetLocal(LocalDateTime{2023, 2, 28, 23, 59, 59, 900});
  clock.Advance(milliseconds(200));
  const LocalDateTime t = clock.Local();
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
            (std::vector<int>{2023, 3, 1, 0, 0, 0, 100}));
  const auto before = clock.Now();
  clock.Advance(milliseconds(-50));
  EXPECT_EQ(clock.Now(), before);
  clock.SetLocal(LocalDateTime{2024, 13, 1, 0, 0, 0, 0});  // month 13 is January next year
  EXPECT_EQ(clock.Local().year, 2025);
  EXPECT_EQ(clock.Local().month, 1);
}

}  // namespace
}  // namespace dw::platform
