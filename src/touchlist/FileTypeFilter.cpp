/*
 * Splits a comma-separated text into upper-case extensions once, at construction, and then matches
 * each name's last extension against that list.
 */
#include "touchlist/FileTypeFilter.h"

#include "shell/Text.h"

namespace dw {

FileTypeFilter::FileTypeFilter(std::string_view fileTypes) {
  if (text::TrimSpaces(fileTypes) == "*.*") {
    everyFile_ = true;
    return;
  }
  size_t start = 0;
  while (start <= fileTypes.size()) {
    size_t comma = fileTypes.find(',', start);
    if (comma == std::string_view::npos) comma = fileTypes.size();
    std::string_view part = text::TrimSpaces(fileTypes.substr(start, comma - start));
    // Just one leading dot is dropped, and empty parts add nothing: ".mp3,, wma" gives MP3 and
    // WMA.
    if (!part.empty() && part.front() == '.') part.remove_prefix(1);
    if (!part.empty()) extensions_.push_back(text::ToUpper(part));
    start = comma + 1;
  }
}

bool FileTypeFilter::Shows(std::string_view name) const {
  if (everyFile_ || text::IEquals(name, "VIDEO_TS.IFO")) return true;
  // The last dot decides, so "a.tar.gz" is compared as "gz".
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot + 1);
  for (const std::string& e : extensions_)
    if (text::IEquals(extension, e)) return true;
  return false;
}

}  // namespace dw
