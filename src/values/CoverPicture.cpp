#include "values/CoverPicture.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {

namespace {

std::optional<std::string> MatchIn(const std::string& folder, const std::string& pattern) {
  if (folder.empty()) return std::nullopt;
  auto found = paths::Resolve(paths::MapDrive(folder, app().shell.drivemap));
  if (!found) return std::nullopt;
  auto name = FirstCoverFile(*found, pattern);
  if (!name) return std::nullopt;
  return paths::Join(*found, *name);
}

}  // namespace

std::optional<std::string> FirstCoverFile(const std::string& folder, const std::string& pattern) {
  if (pattern.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> best;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    if (!MatchesWildcard(name, pattern)) continue;
    if (!best || text::ICompare(name, *best) < 0) best = std::move(name);
  }
  return best;
}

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
