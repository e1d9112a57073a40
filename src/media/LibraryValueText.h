#pragma once
// Texts shared by the media library's and the iPod's readers: the key that
// makes two spellings of a value one list item, and the title template's
// fields filled in.
#include <string>
#include <string_view>

namespace dw {

// A value list's key: without its bracketed remark (not for file paths),
// without spaces, case folded.
std::string LibraryValueKey(std::string_view value, bool stripRemark);
// The same key written over `key`, whose buffer is reused from one value to
// the next.
void WriteLibraryValueKey(std::string_view value, bool stripRemark, std::string& key);

// Every occurrence of pattern (lower case, ASCII; case ignored in text)
// replaced by value.
std::string ReplaceIgnoringCase(const std::string& text, std::string_view pattern, const std::string& value);

}  // namespace dw
