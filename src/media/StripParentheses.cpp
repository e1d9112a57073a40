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

std::string StripParentheses(std::string_view text) {
  const size_t open = FindWithinLimit(text, '(');
  const size_t close = FindWithinLimit(text, ')');
  if (open == std::string_view::npos || close == std::string_view::npos || open > close) return std::string(text);
  return std::string(text.substr(0, open)) + std::string(text.substr(close + 1));
}

}  // namespace dw
