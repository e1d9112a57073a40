#pragma once
// Memory byte counts as label texts: kilobytes or megabytes, in 64 bits.
#include <string>

#include "values/NumberPattern.h"

namespace dw {

// bytes rounded (halves to even) and divided by 1024 with the remainder
// dropped: as plain digits when the format's inner text is "kb" (any case),
// else divided by 1024 once more and written with the inner text as a
// number pattern ("0" for a format of two characters or fewer). "" for a
// count that is no number or does not fit 64 bits.
std::string FormatMemSize(double bytes, const std::string& format, const NumberSymbols& symbols);
// The same with the user's separators.
std::string FormatMemSize(double bytes, const std::string& format);

}  // namespace dw
