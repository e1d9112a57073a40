/*
 * Turns a byte count into whole kilobytes or megabytes by integer division and passes megabytes on
 * to the number pattern writer.
 */
#include "values/FormatMemSize.h"

#include <cstdint>

#include "shell/Numbers.h"
#include "shell/Text.h"
#include "values/LabelFormat.h"

namespace dw {

std::string FormatMemSize(double bytes, const std::string& format, const NumberSymbols& symbols) {
  const std::string pattern(FormatInner(format).value_or("0"));
  const std::optional<double> rounded = num::RoundHalfEven(bytes);
  // 2^63: the first count outside 64 bits.
  constexpr double kLimit = 9223372036854775808.0;
  if (!rounded || *rounded >= kLimit || *rounded < -kLimit) return {};
  const int64_t kilobytes = static_cast<int64_t>(*rounded) / 1024;
  if (text::ToLower(pattern) == "kb") return std::to_string(kilobytes);
  // Both divisions drop their remainder: 1,572,864 bytes give 1536 kilobytes and then 1, not 1.5,
  // whatever decimals the pattern shows.
  return FormatNumberPattern(static_cast<double>(kilobytes / 1024), pattern, symbols);
}

std::string FormatMemSize(double bytes, const std::string& format) {
  return FormatMemSize(bytes, format, UserNumberSymbols());
}

}  // namespace dw
