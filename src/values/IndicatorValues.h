#pragma once
// The indicator states' share of the program-wide state: what they read of
// subsystems built later, the custom indicators switched on, and the last
// answer of the "online" indicator. ResetApp() makes it fresh with the rest
// of the program-wide state.
#include <string>

#include "values/CustomIndicators.h"
#include "values/IndicatorServices.h"

namespace dw {

struct IndicatorValues {
  IndicatorValues();

  IndicatorServices Services;
  dw::CustomIndicators CustomIndicators;
  // "True" or "False" as the "online" indicator last answered; "" before
  // its first answer, so that the first one always raises an event.
  std::string LastOnlineState;
};

IndicatorValues& indicatorValues();
void ResetIndicatorValues();

// Puts GetIndicatorState into the screens' hook (the start-up does it, and
// tests that need real states).
void InstallIndicatorStates();

}  // namespace dw
