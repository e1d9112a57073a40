#pragma once
// The launch item file of a launcher entry: the folder "N" in the list's
// folder holds "N.ini" (both found without regard to case), whose lines are
// "key=value". Two keys count: "path", the program as "program|arguments",
// and "windowsearchstring", the text its window is found by.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct LaunchItem {
  // The "path" value; none when no line gave one.
  std::optional<std::string> path;
  // The "windowsearchstring" value with every "*" taken out.
  std::string windowSearch;
};

// The file for the entry shown as entry in the list folder; none when it is
// not there, or when the entry is no plain folder name.
std::optional<std::string> FindLaunchItemFile(const std::string& listFolder, const std::string& entry);

// Keys are trimmed and compared in lower case; the value is the text after
// the first "=" up to a second "=", trimmed; a later line of a key wins;
// lines without "=" and other keys are passed over.
LaunchItem ReadLaunchItem(const std::vector<std::string>& lines);

}  // namespace dw
