/*
 * Holds the one SystemState, built on first use; a reset replaces the object, so earlier
 * references end there.
 */
#include "shell/SystemState.h"

namespace dw {
namespace {
std::unique_ptr<SystemState>& Instance() {
  static std::unique_ptr<SystemState> instance;
  return instance;
}
}  // namespace

SystemState& systemState() {
  auto& p = Instance();
  if (!p) p = std::make_unique<SystemState>();
  return *p;
}

void ResetSystemState() { Instance() = std::make_unique<SystemState>(); }

}  // namespace dw
