#pragma once
// The application shell's share of the program-wide state.
#include <random>
#include <string>
#include <vector>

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
  // The program's one pseudo-random generator. Nothing seeds it here, so a
  // fresh start repeats the previous start's draws unless the start-up seeds it.
  std::mt19937 Random;
};

}  // namespace dw
