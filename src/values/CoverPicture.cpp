#include "values/CoverPicture.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {

namespace {

// The first matching file name of folder, in name order; nothing when the
// folder is missing or holds none.
std::optional<std::string> FirstMatch(const std::string& folder, const std::string& pattern) {
  std::error_code ec;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    if (MatchesWildcard(name, pattern)) names.push_back(std::move(name));
  }
  if (names.empty()) return std::nullopt;
  return *std::min_element(names.begin(), names.end());
}

std::optional<std::string> MatchIn(const std::string& folder, const std::string& pattern) {
  if (folder.empty()) return std::nullopt;
  auto found = paths::Resolve(paths::MapDrive(folder, app().shell.drivemap));
  if (!found) return std::nullopt;
  auto name = FirstMatch(*found, pattern);
  if (!name) return std::nullopt;
  return paths::Join(*found, *name);
}

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  // Greedy match with one back-track point: the last "*" seen.
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || text::ToUpperAscii(pattern[p]) == text::ToUpperAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string FindCoverPicture(const std::string& playingPath, const std::string& pattern,
                             const std::string& playerPath) {
  if (pattern.empty() || pattern.find('/') != std::string::npos || pattern.find('\\') != std::string::npos)
    return {};
  const std::string path = paths::ToSlashes(playingPath);
  std::string folder = FolderOfPath(path);
  const bool hasDrive = path.size() >= 2 && path[1] == ':';
  if (!hasDrive && (path.empty() || path.front() != '/')) folder = paths::ToSlashes(playerPath.substr(0, 2)) + folder;
  if (auto found = MatchIn(folder, pattern)) return *found;
  if (auto found = MatchIn(FolderOfPath(folder), pattern)) return *found;
  return {};
}

}  // namespace dw
