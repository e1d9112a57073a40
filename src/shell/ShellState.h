#pragma once
// The application shell's share of the program-wide state.
#include "shell/Settings.h"
#include "shell/VariableStore.h"

namespace dw {

struct ShellState : SettingsValues {
  // Starts with every setting at its default; the start-up applies them again
  // once the real folders are known.
  ShellState() { ApplyDefaults(*this, DefaultFolders{}); }

  VariableStore Variables;
  // The locale writes decimals with ",".
  bool DecimalComma = false;
};

}  // namespace dw
