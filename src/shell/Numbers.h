#pragma once
// How texts become numbers everywhere in the system: settings, skin fields
// and command arguments. "Does not fit" is an empty optional, never a wrap.
#include <cstdint>
#include <optional>
#include <string_view>

namespace dw::num {

// The number a text begins with. Blanks, tabs and line feeds are skipped
// wherever they stand; a sign, digits with at most one "." and an exponent
// ("E" or "D") follow; "&H"/"&O" read hexadecimal/octal. No number reads 0.
double LeadingNumber(std::string_view text);

// The whole trimmed text must be a number in the system's number format:
// "." decimal point and "," thousands separator, or the reverse with
// decimalComma; "&H"/"&O" allowed. Unrounded.
std::optional<double> StrictNumber(std::string_view text, bool decimalComma = false);

// Nearest whole number, halves to the even neighbour. NaN and infinities
// do not fit.
std::optional<double> RoundHalfEven(double value);

std::optional<int16_t> ToInt16(double value);   // rounded, -32768..32767
std::optional<int32_t> ToInt32(double value);   // rounded, 32-bit range
std::optional<uint8_t> ToByte(double value);    // rounded, 0..255

// "true"/"false" in any case, or a strict number (0 false, else true).
std::optional<bool> ParseSwitch(std::string_view text, bool decimalComma = false);

// a \ b: both rounded halves-to-even first, quotient truncated toward zero.
// A zero divisor, or a quotient outside 32 bits, does not fit.
std::optional<int32_t> IntDiv(double a, double b);

// The value kinds of settings lines.
enum class Kind {
  Text,         // trimmed value
  RawText,      // value exactly as written
  Switch,       // Boolean: true/false or a number; empty does not fit
  Number,       // 16-bit, leading number, rounded
  LongNumber,   // 32-bit, leading number, rounded
  ByteNumber,   // 0..255, leading number, rounded
  Decimal,      // double, leading number, unrounded
  StrictNumber, // 16-bit, whole trimmed value must be a number
  StrictLong,   // 32-bit, whole trimmed value must be a number
};

}  // namespace dw::num
