#pragma once
// The speed-volume settings are texts in the settings collection, read as
// numbers or switches each time they are used.
#include <optional>
#include <string>
#include <string_view>

namespace dw {

// The variable as a number in the system's number format; none when it is
// missing or no number.
std::optional<double> VariableNumber(std::string_view key);
// The variable as a switch ("True", "False" or a number); none when it is
// missing or neither.
std::optional<bool> VariableSwitch(std::string_view key);
// A number as the system writes it: no trailing zeros, its own decimal
// separator ("35", "80.4528").
std::string NumberText(double value);

}  // namespace dw
