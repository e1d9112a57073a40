#pragma once
// One indicator code being resolved: the code in its forms, the screen
// asked for, and the state so far. The resolution steps and the built-in
// codes' rules work on it.
#include <functional>
#include <stdexcept>
#include <string>

#include "shell/ScreenHandle.h"

namespace dw {

struct IndicatorQuery {
  std::string passed;   // the code as the caller gave it
  std::string code;     // its "$name$" references expanded: the working code
  std::string lower;    // the working code lower-cased
  ScreenHandle screen;  // may name no loaded screen
  std::string result = "False";
};

// Raised by a rule step that cannot run (an owner not installed, no
// screen); the step is skipped and the state stays.
struct IndicatorStepSkipped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Calls an owner's service, or skips the step while it is not installed.
template <typename R, typename... Args, typename... Given>
R Ask(const std::function<R(Args...)>& service, Given&&... args) {
  if (!service) throw IndicatorStepSkipped("not installed");
  return service(std::forward<Given>(args)...);
}

}  // namespace dw
