#pragma once
// Cuts the first bracketed remark out of a name, so that "Best Of" and
// "Best Of (Live)" can be told to be the same value.
#include <string>
#include <string_view>
#include <utility>

namespace dw {

// The text before the first "(" followed by the text after the first ")",
// when both are present and "(" comes first; the spaces around the cut stay.
// Otherwise the text unchanged. A bracket beyond the 32767th character
// counts as absent.
std::string StripParentheses(std::string_view text);
// The same as the text before the cut and the text after it (empty when
// nothing is cut), without a copy.
std::pair<std::string_view, std::string_view> SplitAroundParentheses(std::string_view text);

}  // namespace dw
