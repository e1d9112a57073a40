/*
 * Drives the pointer through the platform runtime and does nothing without one; ShowMouseCursor is
 * StepMouseCursor with a fixed limit.
 */
#include "shell/MouseCursor.h"

#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr int kMaxShowSteps = 1000;

}  // namespace

void UseArrowCursor(const std::string& file) {
  if (!app().runtime) return;
  app().runtime->GetCursor().SetArrowInvisible(text::IEquals(file, "null.cur"));
}

void ShowMouseCursor() { StepMouseCursor(true, kMaxShowSteps); }

bool StepMouseCursor(bool show, int limit) {
  auto reached = [show](int count) { return show ? count >= 0 : count < 0; };
  for (int step = 0; step < limit; ++step) {
    platform::Runtime* runtime = app().runtime;  // a handler may have closed the platform
    if (!runtime) return false;
    // The count is tested after the request, so one request is made even when the goal was already
    // met.
    if (reached(runtime->GetCursor().ShowCursor(show))) return true;
    runtime->Loop().DoEvents();
  }
  return false;
}

}  // namespace dw
