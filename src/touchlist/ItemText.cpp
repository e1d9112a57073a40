#include "touchlist/ItemText.h"

#include <array>

#include "shell/Text.h"

namespace dw {

ItemParts SplitItem(std::string_view item) {
  // The type is three characters, not bytes: a row made from outside text
  // may start with a multi-byte character.
  size_t i = 0;
  for (int n = 0; n < 3 && i < item.size(); ++n) text::DecodeUtf8At(item, i);
  ItemParts parts;
  parts.type = item.substr(0, i);
  const std::string_view rest = item.substr(i);
  parts.value = parts.desc = rest;
  // A line feed inside the type, or right after it, leaves no display text.
  if (parts.type.find('\n') != std::string_view::npos) return parts;
  const size_t lf = rest.find('\n');
  if (lf != std::string_view::npos && lf > 0) {
    parts.value = rest.substr(0, lf);
    parts.desc = rest.substr(lf + 1);
    parts.hasDesc = true;
  }
  return parts;
}

std::string_view StripNumber(std::string_view value) {
  const size_t dot = value.find('.');
  return dot == std::string_view::npos ? value : value.substr(dot + 1);
}

bool IsFolderType(std::string_view type) {
  static constexpr std::array<std::string_view, 10> kFolderTypes = {"DIR", "BRW", "DBE", "DBG", "DBA",
                                                                     "DBL", "IPL", "IPG", "IPA", "IPP"};
  for (std::string_view t : kFolderTypes)
    if (text::IEquals(type, t)) return true;
  return false;
}

std::string ItemToLine(std::string_view item) {
  std::string line;
  line.reserve(item.size());
  for (size_t i = 0; i < item.size(); ++i) {
    const char c = item[i];
    if (c == '\r' && i + 1 < item.size() && item[i + 1] == '\n') continue;  // CR LF is one break
    if (c == '\n' || c == '\r') line += "||";
    else line += c;
  }
  return line;
}

std::string LineToItem(std::string_view line) {
  std::string item;
  item.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '|' && i + 1 < line.size() && line[i + 1] == '|') {
      item += '\n';
      ++i;
    } else {
      item += line[i];
    }
  }
  return item;
}

}  // namespace dw
