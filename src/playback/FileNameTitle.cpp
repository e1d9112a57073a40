#include "playback/FileNameTitle.h"

#include "shell/Text.h"

namespace dw {
namespace {

// Only the last path component loses its extension, so a folder such as
// "Vol.2" never eats the name of an extensionless file inside it.
void CutExtension(std::string& text, bool keepTrailingDots) {
  if (text.size() <= 1) return;
  if (keepTrailingDots && text.size() >= 2 && text.compare(text.size() - 2, 2, "..") == 0) return;
  const size_t slash = text.rfind('/');
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return;
  text.erase(dot);
}

// Keeps what follows the first character of every occurrence in turn; each
// round shortens the text, so the loop ends.
void KeepAfter(std::string& text, std::string_view marker) {
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker)) text.erase(0, at + 1);
}

}  // namespace

std::string UntrimmedFileNameTitle(std::string_view path, const FileNameTitleRules& rules) {
  std::string text(path);
  if (rules.cutExtension) CutExtension(text, rules.keepTrailingDots);
  if (const size_t slash = text.rfind('/'); slash != std::string::npos) text.erase(0, slash + 1);
  if (!rules.titlesAfter.empty()) {
    KeepAfter(text, rules.titlesAfter);
    for (char& c : text)
      if (c == '_') c = ' ';
  }
  return text;
}

std::string FileNameTitle(std::string_view path, const FileNameTitleRules& rules) {
  return std::string(text::TrimSpaces(UntrimmedFileNameTitle(path, rules)));
}

}  // namespace dw
