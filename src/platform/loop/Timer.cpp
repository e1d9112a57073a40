/*
 * Keeps a timer listed in its loop's table from construction to destruction and sets its due time
 * from the table's clock.
 */
#include "platform/loop/Timer.h"

namespace dw::platform {

Timer::Timer(EventLoop& loop, int intervalMs, bool enabled)
    : table_(loop.timers_), interval_(intervalMs < 0 ? 0 : intervalMs), enabled_(enabled) {
  auto table = loop.timers_;
  id_ = table->nextId++;
  table->timers.emplace(id_, this);
  Arm();
}

Timer::~Timer() {
  if (auto table = table_.lock()) table->timers.erase(id_);
}

void Timer::Arm() {
  if (auto table = table_.lock()) due_ = table->clock->Now() + std::chrono::milliseconds(interval_);
}

void Timer::SetInterval(int ms) {
  interval_ = ms < 0 ? 0 : ms;
  Arm();
}

void Timer::SetEnabled(bool on) {
  if (on && !enabled_) Arm();
  enabled_ = on;
}

void Timer::SetOnTimer(std::function<void()> fn) {
  // A new shared object each time: whoever still holds the old callback keeps it alive.
  onTimer_ = std::make_shared<std::function<void()>>(std::move(fn));
}

}  // namespace dw::platform
