/*
 * Converts between a list's rows and the text of its saved file; opening, reading and writing the
 * file is left to the caller. Drive letters are mapped while parsing, not while saving.
 */
#include "touchlist/ListFile.h"

#include <cmath>
#include <limits>

#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"
#include "touchlist/ItemText.h"

namespace dw {
namespace {

bool StartsWithDriveLetter(std::string_view value) {
  return value.size() >= 2 && value[1] == ':' &&
         ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z'));
}

// Paths saved on Windows point at the mapped folders here.
std::string MapSavedPath(std::string item) {
  // The parts are views into item, so item must stay unchanged until the result is built.
  const ItemParts parts = SplitItem(item);
  if ((parts.type != "SNG" && parts.type != "BRW") || !StartsWithDriveLetter(parts.value)) return item;
  // The display text is carried over unmapped with its line feed: in "SNGC:\a.mp3", a line feed
  // and "Song", valueEnd is 3 + 8 = 11.
  const size_t valueEnd = parts.type.size() + parts.value.size();
  return std::string(parts.type) + paths::MapDrive(parts.value, app().shell.drivemap) + item.substr(valueEnd);
}

}  // namespace

std::string ListFileText(const std::vector<std::string>& items, int32_t selection) {
  std::string out = std::to_string(selection) + "\r\n";
  for (const std::string& item : items) {
    out += ItemToLine(item);
    out += "\r\n";
  }
  return out;
}

ListFileContent ParseListFile(const std::vector<std::string>& lines, bool plain) {
  ListFileContent content;
  size_t first = 0;
  if (!plain && !lines.empty()) {
    content.index = ListIndex(lines.front());
    first = 1;
  }
  for (size_t i = first; i < lines.size(); ++i) {
    // Trimming serves the blank test alone; the row keeps its outer spaces.
    if (text::TrimSpaces(lines[i]).empty()) continue;
    std::string item = LineToItem(lines[i]);
    content.items.push_back(plain ? "LST" + item : MapSavedPath(std::move(item)));
  }
  return content;
}

int32_t ListIndex(std::string_view line) {
  const double n = num::LeadingNumber(line);
  // NaN would fail both range checks below, so it is caught first.
  if (std::isnan(n)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  // Clamping comes before the conversion, so 3000000000 gives 2147483647 instead of falling back
  // to 0.
  if (n <= lo) return std::numeric_limits<int32_t>::min();
  if (n >= hi) return std::numeric_limits<int32_t>::max();
  return num::ToInt32(n).value_or(0);
}

}  // namespace dw
