/*
 * Runs a callable inside a catch-all and turns any exception into a false answer plus, on request,
 * one line for the hook or the debug log.
 */
#include "shell/Step.h"

#include <exception>

#include "platform/system/StartupTrace.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {
// A function-local static, so the hook is constructed even when first used during static
// initialisation.
StepLogHook& Hook() {
  static StepLogHook hook;
  return hook;
}
}  // namespace

void SetStepLogHook(StepLogHook hook) { Hook() = std::move(hook); }

bool Step(std::string_view name, const std::function<void()>& fn, bool logFailure) {
  // With DW_TRACE_START=1 the start-up's steps are timed; a no-op otherwise.
  const platform::StartupTrace::Span span(name);
  std::string what;
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown failure";
  }
  if (!logFailure) return false;
  const std::string line = "ERROR: " + std::string(name) + ": " + what;
  if (Hook()) Hook()(line);
  else WriteDebugLog(line);
  return false;
}

}  // namespace dw
