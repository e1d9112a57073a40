#include "media/LibraryValueText.h"

#include <algorithm>

#include "media/StripParentheses.h"
#include "shell/Text.h"

namespace dw {

std::string LibraryValueKey(std::string_view value, bool stripRemark) {
  std::string key = stripRemark ? StripParentheses(value) : std::string(value);
  key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
  for (char& c : key) c = text::ToLowerAscii(c);
  return key;
}

std::string ReplaceIgnoringCase(const std::string& text, std::string_view pattern, const std::string& value) {
  const std::string folded = text::ToLower(text);
  std::string out;
  size_t from = 0;
  for (size_t at = folded.find(pattern); at != std::string::npos; at = folded.find(pattern, from)) {
    out.append(text, from, at - from);
    out += value;
    from = at + pattern.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

}  // namespace dw
