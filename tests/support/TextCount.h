#pragma once
// How often a text occurs in another (log lines, file contents).
#include <cstddef>
#include <string_view>

namespace dw::test {

inline size_t Occurrences(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace dw::test
