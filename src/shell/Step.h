#pragma once
// The continue-on-error guard: a failing step is skipped and the procedure
// goes on. Silent unless the caller asks for a log line.
#include <functional>
#include <string>
#include <string_view>

namespace dw {

// Where "ERROR: <step>: <what>" lines go when a caller asks for them.
// Without a hook (the default, or after SetStepLogHook(nullptr)) they go to
// the debug log.
using StepLogHook = std::function<void(const std::string&)>;
void SetStepLogHook(StepLogHook hook);

// Runs fn; any exception ends only this step. Answers true when fn finished.
bool Step(std::string_view name, const std::function<void()>& fn, bool logFailure = false);

}  // namespace dw
