#pragma once
// The one event loop of the program. Everything runs on the thread that owns
// it: timers, posted events, watched file descriptors (sockets, serial ports)
// and the display's input. Handlers may call DoEvents() to let pending work
// run while they wait; a timer or watch is never re-entered while its own
// callback runs.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "platform/loop/Clock.h"

namespace dw::platform {

class Timer;

class EventLoop {
 public:
  explicit EventLoop(Clock& clock);
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  Clock& GetClock() const { return clock_; }
  SteadyTime Now() const { return clock_.Now(); }

  // Runs fn from the loop, after what is already pending.
  void Post(std::function<void()> fn);
  // Runs fn from Run() once a round of it finds nothing else to do (no
  // descriptor ready, nothing posted, no timer due), one such task a round
  // in the order given; at the latest `latest` after it was handed over,
  // so a loop that is never idle still gets to it.
  void PostWhenIdle(std::function<void()> fn, std::chrono::milliseconds latest = std::chrono::milliseconds(100));

  // Calls onReady with poll()'s revents whenever fd is ready for events
  // (POLLIN, POLLOUT ...). A descriptor that turns out invalid is dropped.
  using WatchId = std::uint64_t;
  WatchId WatchFd(int fd, short events, std::function<void(short revents)> onReady);
  void Unwatch(WatchId id);

  // A source pulls outside events in (the display's input) on every round.
  using SourceId = std::uint64_t;
  SourceId AddSource(std::function<void()> pump);
  void RemoveSource(SourceId id);

  // Runs once what is pending now: sources, ready descriptors, posted events
  // and due timers. May be called from inside any handler.
  void DoEvents();
  // Blocks without running anything (the fake clock simply moves on).
  void Sleep(std::chrono::nanoseconds d);
  // A wait that keeps the program answering: sleeps in slices and runs
  // DoEvents() after each, until total has passed on the steady clock.
  // total <= 0 returns at once.
  void PumpFor(std::chrono::nanoseconds total, std::chrono::nanoseconds slice = Millis{50});
  // Runs the loop for d, firing every timer at its due time.
  void RunFor(std::chrono::nanoseconds d);
  // Runs the loop until done() answers true (true) or limit has passed (false).
  bool RunUntil(const std::function<bool()>& done, std::chrono::nanoseconds limit);
  // Runs the loop until Quit().
  void Run();
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

  // Handler nesting. Work handed to DeferUntilUnwound (freeing an object a
  // handler still stands in) runs when the outermost handler has returned.
  class Scope {
   public:
    explicit Scope(EventLoop& loop) : loop_(loop) { ++loop_.depth_; }
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    EventLoop& loop_;
  };
  int Depth() const { return depth_; }
  void DeferUntilUnwound(std::function<void()> fn);

  // The earliest due time of a timer that can fire now; nullopt when none.
  bool NextTimerDue(SteadyTime& due) const;

 private:
  friend class Timer;
  // The timers of one loop. Timers keep a weak reference, so a timer that
  // outlives its loop finds the table gone and does nothing.
  struct TimerTable {
    Clock* clock = nullptr;
    std::map<std::uint64_t, Timer*> timers;
    std::uint64_t nextId = 1;
  };
  struct Watch {
    int fd;
    short events;
    std::shared_ptr<std::function<void(short)>> onReady;
    bool running = false;
  };

  // One round: sources, descriptors when asked (a wait that just polled
  // them has run what was ready), posted events, due timers.
  void RunRound(bool lookAtDescriptors);
  // Whether the last wait blocked in poll() on the descriptors; clears it.
  bool WaitedOnDescriptors();
  void PumpSources();
  void PollDescriptors(int timeoutMs);
  void RunPosted();
  void FireDueTimers();
  void RunDeferred();
  // Runs the first idle task when the round that just ended was idle or
  // the task's latest time has come.
  void RunIdleTask();
  // Waits until due or until a descriptor is ready, whichever comes first.
  void WaitUntil(SteadyTime due);

  Clock& clock_;
  std::shared_ptr<TimerTable> timers_;
  std::deque<std::function<void()>> posted_;
  std::map<WatchId, Watch> watches_;
  std::map<SourceId, std::shared_ptr<std::function<void()>>> sources_;
  std::deque<std::function<void()>> deferred_;
  struct IdleTask {
    SteadyTime latest;
    std::function<void()> fn;
  };
  std::deque<IdleTask> idle_;
  // Something ran in this round: a ready descriptor, a posted event or a timer.
  bool roundBusy_ = false;
  // The last wait polled the descriptors (one poll a wake-up, not two).
  bool waitedOnDescriptors_ = false;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;
  bool quit_ = false;
};

}  // namespace dw::platform
