#pragma once
// Each screen's indicator gate: when its indicators were last updated and
// the blink phase, which flips at every update that passes the gate. Kept
// by screen handle; ResetApp() starts them afresh.
#include <optional>

#include "platform/loop/Clock.h"
#include "shell/ScreenHandle.h"

namespace dw {

struct IndicatorGate {
  // On the steady clock; none before the first update.
  std::optional<platform::SteadyTime> LastIndicatorTime;
  bool BlinkPhase = false;
};

// The gate of a screen, made (never updated, phase False) on first use.
// Gates of screens that are no longer loaded are dropped as new ones come.
IndicatorGate& IndicatorGateOf(ScreenHandle screen);
void ResetIndicatorGates();

}  // namespace dw
