#pragma once
// A service that may not be installed, called under the continue-on-error
// guard.
#include <string_view>
#include <utility>

#include "shell/Step.h"

namespace dw {

// Calls service under the guard named name: an empty std::function (or a
// null pointer) does nothing, and a failing call costs only itself.
template <typename Fn, typename... Args>
void StepCall(std::string_view name, const Fn& service, Args&&... args) {
  if (service) Step(name, [&] { service(std::forward<Args>(args)...); });
}

}  // namespace dw
