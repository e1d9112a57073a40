#pragma once
// The application shell's share of the program-wide state.
#include "shell/Settings.h"
#include "shell/VariableStore.h"

namespace dw {

struct ShellState : SettingsValues {
  VariableStore Variables;
  // The locale writes decimals with ",".
  bool DecimalComma = false;
};

}  // namespace dw
