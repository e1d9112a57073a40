/*
 * Looks settings up afresh on each call and turns their text into numbers or switches, and numbers
 * back into text, with DecimalComma deciding the separator both ways.
 */
#include "playback/mixer/MixerVariables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shell/App.h"
#include "shell/Numbers.h"

namespace dw {

std::optional<double> VariableNumber(std::string_view key) {
  const std::string* value = app().shell.Variables.Find(key);
  if (!value) return std::nullopt;
  auto n = num::StrictNumber(*value, app().shell.DecimalComma);
  // Infinity and NaN also count as no number.
  if (!n || !std::isfinite(*n)) return std::nullopt;
  return n;
}

std::optional<bool> VariableSwitch(std::string_view key) {
  const std::string* value = app().shell.Variables.Find(key);
  if (!value) return std::nullopt;
  return num::ParseSwitch(*value, app().shell.DecimalComma);
}

std::string NumberText(double value) {
  char buffer[40];
  // Up to 15 significant digits: 80.4528 gives "80.4528", or "80,4528" with the decimal comma.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string out(buffer);
  if (app().shell.DecimalComma) std::replace(out.begin(), out.end(), '.', ',');
  return out;
}

}  // namespace dw
