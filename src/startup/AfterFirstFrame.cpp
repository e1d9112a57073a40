/*
 * Steps wait in a queue in the app's start-up state until the loop is idle or a caller runs them.
 */
#include "startup/AfterFirstFrame.h"

#include <utility>

#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/Step.h"

namespace dw {

void LeaveForAfterFirstFrame(std::string name, std::function<void()> fn) {
  if (fn) app().startup.AfterFirstFrame.emplace_back(std::move(name), std::move(fn));
}

void RunAfterFirstFrame() {
  StartupState& s = app().startup;
  if (s.RunningAfterFirstFrame) return;
  // Set before the first step, so a nested call returns above.
  s.RunningAfterFirstFrame = true;
  while (!s.AfterFirstFrame.empty()) {
    // Taken off the queue before it runs, so a step may add or drop others.
    auto [name, fn] = std::move(s.AfterFirstFrame.front());
    s.AfterFirstFrame.pop_front();
    Step(name, fn);
  }
  s.RunningAfterFirstFrame = false;
}

void RunAfterFirstFrameWhenIdle() {
  if (app().runtime && !app().startup.AfterFirstFrame.empty()) app().runtime->Loop().PostWhenIdle(RunAfterFirstFrame);
}

void DropAfterFirstFrame() { app().startup.AfterFirstFrame.clear(); }

}  // namespace dw
