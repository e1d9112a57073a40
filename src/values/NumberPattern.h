#pragma once
// Numbers written by a pattern, with the system's separators: "0" a digit
// or zero, "#" a digit or nothing, "." the decimal separator (left out when
// no decimal follows), "," the thousands separator (grouping by three); any
// other character, "\" and the next character, and text in double quotes
// are copied.
#include <clocale>
#include <string>
#include <string_view>

namespace dw {

struct NumberSymbols {
  std::string decimal = ".";
  std::string thousands = ",";
};

// The separators of a locale object (a locale without a thousands
// separator groups with "," or, where the decimal separator is ",", ".").
NumberSymbols NumberSymbolsOf(locale_t locale);
// The separators of the user's numeric locale, read once through a locale
// object of its own; the process's own LC_NUMERIC stays "C".
const NumberSymbols& UserNumberSymbols();

std::string FormatNumberPattern(double value, std::string_view pattern, const NumberSymbols& symbols);

// A number in its general form: up to 15 significant digits, no trailing
// zeros and no grouping, the locale's decimal separator ("1E+20" for what
// takes more digits); "" for what is no number.
std::string GeneralNumberText(double value, const NumberSymbols& symbols);

}  // namespace dw
