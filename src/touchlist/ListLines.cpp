/*
 * Turns a whole text file into its lines, passing a failed read on as nullopt, not as an empty
 * list.
 */
#include "touchlist/ListLines.h"

#include "shell/Text.h"

namespace dw {

std::optional<std::vector<std::string>> ReadListLines(const std::string& path) {
  auto content = text::ReadText(path);
  if (!content) return std::nullopt;
  std::string_view bytes = *content;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return text::SplitLines(bytes);
}

}  // namespace dw
