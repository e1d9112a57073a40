/*
 * Walks the lines once, carrying the last title read forward to the next entry.
 */
#include "touchlist/PlaylistRows.h"

#include "shell/App.h"
#include "shell/Paths.h"
#include "shell/Text.h"
#include "touchlist/ListLines.h"

namespace dw {

std::optional<std::vector<std::string>> PlaylistRows(const std::string& file) {
  auto lines = ReadListLines(file);
  if (!lines) return std::nullopt;
  std::vector<std::string> rows;
  std::string title;
  for (const std::string& line : *lines) {
    if (line.starts_with("#EXTINF")) {
      const size_t comma = line.find(',');
      // "#EXTINF:210,First Song" gives "First Song"; a line without a comma becomes the title
      // whole.
      title = comma == std::string::npos ? line : line.substr(comma + 1);
      continue;
    }
    if (line.starts_with('#')) continue;
    if (text::TrimSpaces(line).empty()) continue;
    std::string row = "SNG" + paths::MapDrive(line, app().shell.drivemap);
    if (!title.empty()) {
      row += '\n';
      row += title;
      // Cleared so that a following entry without a title line of its own does not inherit this
      // one.
      title.clear();
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace dw
