#include "media/StripParentheses.h"

#include "shell/Text.h"

namespace dw {
namespace {

constexpr size_t kLastPosition = 32767;  // positions are 16-bit numbers

// The byte offset of the first c, npos when absent or beyond the last
// position a 16-bit number can hold (counted in characters).
size_t FindWithinLimit(std::string_view text, char c) {
  const size_t at = text.find(c);
  if (at == std::string_view::npos) return at;
  if (text::CharCount(text.substr(0, at)) + 1 > kLastPosition) return std::string_view::npos;
  return at;
}

}  // namespace

std::pair<std::string_view, std::string_view> SplitAroundParentheses(std::string_view text) {
  const size_t open = FindWithinLimit(text, '(');
  if (open == std::string_view::npos) return {text, {}};
  const size_t close = FindWithinLimit(text, ')');
  if (close == std::string_view::npos || open > close) return {text, {}};
  return {text.substr(0, open), text.substr(close + 1)};
}

std::string StripParentheses(std::string_view text) {
  const auto [before, after] = SplitAroundParentheses(text);
  return std::string(before) + std::string(after);
}

}  // namespace dw
