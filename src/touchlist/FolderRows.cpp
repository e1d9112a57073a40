/*
 * Builds list rows from a folder on disk, each a three-letter type, a value and, where needed, a
 * line feed and a display text. One function reads the folder's shortcut file, the other walks its
 * entries.
 */
#include "touchlist/FolderRows.h"

#include <filesystem>

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "touchlist/ListLines.h"

namespace dw {

std::vector<std::string> ShortcutRows(const std::string& folder) {
  std::vector<std::string> rows;
  auto file = paths::Resolve(paths::Join(folder, "browse.dwl"));
  if (!file || !paths::FileExists(*file)) return rows;
  auto lines = ReadListLines(*file);
  if (!lines) {
    WriteDebugLog("TouchList: cannot read " + *file);
    return rows;
  }
  for (const std::string& line : *lines) {
    // The first ";" splits the line, so a later one stays in the shown name.
    const size_t semi = line.find(';');
    if (semi == std::string::npos) continue;
    rows.push_back("BRW" + paths::MapDrive(line.substr(0, semi), app().shell.drivemap) + "\n" +
                   line.substr(semi + 1));
  }
  return rows;
}

void AddEntryRows(const std::string& folder, const FileTypeFilter& filter, std::vector<std::string>& rows,
                  int32_t& dirCount) {
  namespace fs = std::filesystem;
  const std::string opened = paths::Resolve(folder).value_or(folder);
  std::error_code ec;
  fs::directory_iterator it(opened, fs::directory_options::skip_permission_denied, ec);
  if (ec) {
    WriteDebugLog("TouchList: cannot list " + folder + ": " + ec.message());
    return;
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops and ec still
  // holds the reason afterwards.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    // A line feed in the name would be taken for the start of the display text.
    if (name.find_first_of("\r\n") != std::string::npos) {
      WriteDebugLog("TouchList: left out a name holding a line break in " + folder);
      continue;
    }
    // This comes before the folder test, so a sub-folder whose name matches becomes a "SNG" row
    // and is not counted in dirCount.
    if (name.find('.') != std::string::npos && filter.Shows(name)) {
      rows.push_back("SNG" + ProperCase(name));
      continue;
    }
    // A separate error code, so a failed type check drops this entry and the listing goes on.
    std::error_code typeError;
    if (it->is_directory(typeError)) {
      // The row shows the name re-cased but keeps the name on disk as its
      // value, so "rock" and "ROCK" each open their own folder.
      const std::string shown = ProperCase(name);
      rows.push_back(shown == name ? "DIR" + name : "DIR" + name + "\n" + shown);
      ++dirCount;
    }
  }
  if (ec) WriteDebugLog("TouchList: stopped listing " + folder + ": " + ec.message());
}

}  // namespace dw
