#include "media/LibraryValueText.h"

#include "media/StripParentheses.h"
#include "shell/Text.h"

namespace dw {

std::string LibraryValueKey(std::string_view value, bool stripRemark) {
  std::string key;
  WriteLibraryValueKey(value, stripRemark, key);
  return key;
}

void WriteLibraryValueKey(std::string_view value, bool stripRemark, std::string& key) {
  // The remark is passed over in place: the key is written from the text
  // before it and the text after it, with no copy of the value between.
  std::string_view after;
  if (stripRemark) {
    const auto [before, rest] = SplitAroundParentheses(value);
    value = before;
    after = rest;
  }
  key.resize(value.size() + after.size());
  size_t length = 0;
  for (std::string_view piece : {value, after})
    for (char c : piece)
      if (c != ' ') key[length++] = text::ToLowerAscii(c);
  key.resize(length);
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
