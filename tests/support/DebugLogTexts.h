#pragma once
// The texts of debug.txt's lines, their date stamps taken off: what tests
// compare against.
#include <string>
#include <string_view>
#include <vector>

#include "shell/Text.h"

namespace dw::test {

inline std::vector<std::string> DebugLogTexts(const std::string& fileText) {
  std::vector<std::string> out;
  for (const std::string& line : text::SplitLines(fileText)) {
    const size_t sep = line.find(": ");
    out.push_back(sep == std::string::npos ? line : line.substr(sep + 2));
  }
  return out;
}

inline std::vector<std::string> TextsStarting(const std::vector<std::string>& texts, std::string_view prefix) {
  std::vector<std::string> out;
  for (const std::string& t : texts)
    if (t.starts_with(prefix)) out.push_back(t);
  return out;
}

}  // namespace dw::test
