#include "platform/loop/EventLoop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/system/Log.h"
#include "platform/loop/Timer.h"

namespace dw::platform {

namespace {
// How long a wait may block while a source (the display) must be pumped.
constexpr auto kSourceSlice = std::chrono::milliseconds(10);
// The longest single block of Run() when nothing is due.
constexpr auto kIdleSlice = std::chrono::milliseconds(100);

int CeilMillis(std::chrono::nanoseconds d) {
  if (d <= std::chrono::nanoseconds::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
  return static_cast<int>(std::min<long long>(ms, 1'000'000));
}
}  // namespace

EventLoop::EventLoop(Clock& clock) : clock_(clock), timers_(std::make_shared<TimerTable>()) {
  timers_->clock = &clock_;
}

EventLoop::~EventLoop() {
  // Timers still alive keep their settings but will never fire.
  for (auto& [id, t] : timers_->timers) t->table_.reset();
}

EventLoop::Scope::~Scope() {
  if (--loop_.depth_ == 0) loop_.RunDeferred();
}

void EventLoop::Post(std::function<void()> fn) {
  if (fn) posted_.push_back(std::move(fn));
}

void EventLoop::PostWhenIdle(std::function<void()> fn, std::chrono::milliseconds latest) {
  if (fn) idle_.push_back(IdleTask{clock_.Now() + latest, std::move(fn)});
}

EventLoop::WatchId EventLoop::WatchFd(int fd, short events, std::function<void(short)> onReady) {
  if (fd < 0 || !onReady) return 0;
  const WatchId id = nextId_++;
  watches_.emplace(id, Watch{fd, events, std::make_shared<std::function<void(short)>>(std::move(onReady))});
  return id;
}

void EventLoop::Unwatch(WatchId id) { watches_.erase(id); }

EventLoop::SourceId EventLoop::AddSource(std::function<void()> pump) {
  if (!pump) return 0;
  const SourceId id = nextId_++;
  sources_.emplace(id, std::make_shared<std::function<void()>>(std::move(pump)));
  return id;
}

void EventLoop::RemoveSource(SourceId id) { sources_.erase(id); }

void EventLoop::DoEvents() { RunRound(true); }

void EventLoop::RunRound(bool lookAtDescriptors) {
  Scope scope(*this);
  PumpSources();
  if (lookAtDescriptors) PollDescriptors(0);
  RunPosted();
  FireDueTimers();
}

bool EventLoop::WaitedOnDescriptors() {
  const bool waited = waitedOnDescriptors_;
  waitedOnDescriptors_ = false;
  return waited;
}

void EventLoop::PumpSources() {
  std::vector<std::shared_ptr<std::function<void()>>> pumps;
  for (auto& [id, fn] : sources_) pumps.push_back(fn);
  for (auto& fn : pumps) (*fn)();
}

void EventLoop::PollDescriptors(int timeoutMs) {
  if (watches_.empty()) {
    if (timeoutMs > 0) clock_.SleepFor(std::chrono::milliseconds(timeoutMs));
    return;
  }
  std::vector<pollfd> fds;
  std::vector<WatchId> ids;
  for (auto& [id, w] : watches_) {
    if (w.running) continue;
    fds.push_back(pollfd{w.fd, w.events, 0});
    ids.push_back(id);
  }
  if (fds.empty()) {
    if (timeoutMs > 0) clock_.SleepFor(std::chrono::milliseconds(timeoutMs));
    return;
  }
  const int n = ::poll(fds.data(), fds.size(), timeoutMs);
  if (n <= 0) return;
  roundBusy_ = true;
  Scope scope(*this);  // also when a wait, not DoEvents, found them ready
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    auto it = watches_.find(ids[i]);
    if (it == watches_.end() || it->second.running) continue;  // removed by an earlier handler
    if (fds[i].revents & POLLNVAL) {
      WritePlatformLog("EventLoop: dropped the watch of a closed descriptor " + std::to_string(fds[i].fd));
      watches_.erase(it);
      continue;
    }
    auto fn = it->second.onReady;
    it->second.running = true;
    (*fn)(fds[i].revents);
    it = watches_.find(ids[i]);
    if (it != watches_.end()) it->second.running = false;
  }
}

void EventLoop::RunPosted() {
  // Only what was posted before this round; events posted meanwhile wait for
  // the next one, so a handler that posts itself cannot spin the loop.
  std::size_t n = posted_.size();
  while (n-- > 0 && !posted_.empty()) {
    roundBusy_ = true;
    auto fn = std::move(posted_.front());
    posted_.pop_front();
    fn();
  }
}

void EventLoop::FireDueTimers() {
  const SteadyTime now = clock_.Now();
  std::vector<std::pair<SteadyTime, std::uint64_t>> due;
  for (auto& [id, t] : timers_->timers)
    if (t->CanFire() && t->due_ <= now) due.emplace_back(t->due_, id);
  std::sort(due.begin(), due.end());
  // Keep the table alive even if a callback destroys this loop's last timer.
  const auto table = timers_;
  for (auto& [when, id] : due) {
    auto it = table->timers.find(id);
    if (it == table->timers.end()) continue;  // destroyed by an earlier callback
    Timer* t = it->second;
    if (!t->CanFire() || t->due_ > now) continue;  // disabled or re-armed meanwhile
    // A late timer fires once and keeps its rhythm from now; missed ticks
    // are not made up.
    t->due_ += std::chrono::milliseconds(t->interval_);
    if (t->due_ <= now) t->due_ = now + std::chrono::milliseconds(t->interval_);
    t->running_ = true;
    roundBusy_ = true;
    auto fn = t->onTimer_;
    if (fn && *fn) (*fn)();
    it = table->timers.find(id);
    if (it != table->timers.end()) it->second->running_ = false;
  }
}

void EventLoop::RunIdleTask() {
  if (idle_.empty() || (roundBusy_ && clock_.Now() < idle_.front().latest)) return;
  auto fn = std::move(idle_.front().fn);
  idle_.pop_front();
  Scope scope(*this);
  fn();
}

void EventLoop::DeferUntilUnwound(std::function<void()> fn) {
  if (fn) deferred_.push_back(std::move(fn));
}

void EventLoop::RunDeferred() {
  // Deferred work may defer more; a bound keeps a faulty chain from spinning.
  for (int round = 0; round < 1000 && !deferred_.empty(); ++round) {
    auto fn = std::move(deferred_.front());
    deferred_.pop_front();
    Scope scope(*this);
    fn();
  }
}

bool EventLoop::NextTimerDue(SteadyTime& due) const {
  bool any = false;
  for (auto& [id, t] : timers_->timers) {
    if (!t->CanFire()) continue;
    if (!any || t->due_ < due) due = t->due_;
    any = true;
  }
  return any;
}

void EventLoop::WaitUntil(SteadyTime due) {
  waitedOnDescriptors_ = false;
  if (!posted_.empty() || !deferred_.empty()) return;
  auto wait = due - clock_.Now();
  if (!sources_.empty() && wait > kSourceSlice) wait = kSourceSlice;
  if (wait <= std::chrono::nanoseconds::zero()) return;
  if (clock_.Blocks()) {
    PollDescriptors(CeilMillis(wait));
    // That poll ran what was ready: the round that follows need not look
    // again, and what turns ready meanwhile is seen by the next wait's poll.
    waitedOnDescriptors_ = !watches_.empty();
    return;
  }
  // A clock that tests move: look at the descriptors without blocking, and
  // move time on only when nothing is ready.
  if (!watches_.empty()) {
    std::vector<pollfd> fds;
    for (auto& [id, w] : watches_)
      if (!w.running) fds.push_back(pollfd{w.fd, w.events, 0});
    if (!fds.empty() && ::poll(fds.data(), fds.size(), 0) > 0) return;
  }
  clock_.SleepFor(wait);
}

void EventLoop::Sleep(std::chrono::nanoseconds d) { clock_.SleepFor(d); }

void EventLoop::PumpFor(std::chrono::nanoseconds total, std::chrono::nanoseconds slice) {
  if (total <= std::chrono::nanoseconds::zero()) return;
  if (slice <= std::chrono::nanoseconds::zero()) slice = Millis{50};
  const SteadyTime start = clock_.Now();
  for (;;) {
    const auto left = total - (clock_.Now() - start);
    if (left <= std::chrono::nanoseconds::zero()) return;
    Sleep(std::min<std::chrono::nanoseconds>(slice, left));
    DoEvents();
  }
}

void EventLoop::RunFor(std::chrono::nanoseconds d) {
  const SteadyTime end = clock_.Now() + d;
  for (;;) {
    RunRound(!WaitedOnDescriptors());
    if (clock_.Now() >= end) return;
    SteadyTime due = end;
    if (NextTimerDue(due)) due = std::min(due, end);
    WaitUntil(due);
  }
}

bool EventLoop::RunUntil(const std::function<bool()>& done, std::chrono::nanoseconds limit) {
  const SteadyTime end = clock_.Now() + limit;
  for (;;) {
    RunRound(!WaitedOnDescriptors());
    if (done()) return true;
    if (clock_.Now() >= end) return false;
    SteadyTime due = end;
    if (NextTimerDue(due)) due = std::min(due, end);
    WaitUntil(due);
  }
}

void EventLoop::Run() {
  quit_ = false;
  while (!quit_) {
    roundBusy_ = false;
    RunRound(!WaitedOnDescriptors());
    if (quit_) break;
    RunIdleTask();
    if (quit_) break;
    // With idle work waiting, the next round looks at once whether it is idle.
    if (!idle_.empty()) continue;
    SteadyTime due = clock_.Now() + kIdleSlice;
    SteadyTime next;
    if (NextTimerDue(next)) due = std::min(due, next);
    WaitUntil(due);
  }
}

}  // namespace dw::platform
