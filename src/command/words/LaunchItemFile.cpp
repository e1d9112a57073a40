/*
 * Finds a launcher entry's file on disk and turns its lines, read by the caller, into a
 * LaunchItem.
 */
#include "command/words/LaunchItemFile.h"

#include <algorithm>

#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {

std::optional<std::string> FindLaunchItemFile(const std::string& listFolder, const std::string& entry) {
  // The entry names one folder inside the list's folder, never a way out.
  if (listFolder.empty() || entry.empty() || entry == "." || entry == ".." ||
      entry.find_first_of("/\\") != std::string::npos)
    return std::nullopt;
  // Entry "Maps" in the folder "apps" leads to "Maps.ini" in "apps/Maps".
  const std::string wanted = paths::Join(paths::Join(listFolder, entry), entry + ".ini");
  std::optional<std::string> found = paths::Resolve(wanted);
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  return found;
}

LaunchItem ReadLaunchItem(const std::vector<std::string>& lines) {
  LaunchItem item;
  for (const std::string& line : lines) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = text::ToLower(text::TrimSpaces(std::string_view(line).substr(0, equals)));
    std::string_view value = std::string_view(line).substr(equals + 1);
    // For "path=a.exe|x=1" this leaves "a.exe|x"; with no second "=" find gives npos and the whole
    // value stays.
    value = value.substr(0, value.find('='));
    value = text::TrimSpaces(value);
    // An empty "path=" still sets the path, to "", which differs from having no path line.
    if (key == "path") {
      item.path = std::string(value);
    } else if (key == "windowsearchstring") {
      item.windowSearch = std::string(value);
      std::erase(item.windowSearch, '*');
    }
  }
  return item;
}

}  // namespace dw
