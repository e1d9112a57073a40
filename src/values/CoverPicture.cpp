#include "values/CoverPicture.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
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

// A folder of 20,000 songs is read at every song change: names are matched
// as the listing gives them, and only a match is asked whether it is a
// regular file (the listing tells, except for links and file systems that
// do not say).
std::optional<std::string> FirstCoverFile(const std::string& folder, const std::string& pattern) {
  if (pattern.empty()) return std::nullopt;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  const int fd = ::dirfd(dir);
  std::optional<std::string> best;
  bool failed = false;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (!e) {
      // A listing cut short by an error answers nothing, as a folder not read.
      failed = errno != 0;
      break;
    }
    const std::string_view name = e->d_name;
    if (!MatchesWildcard(name, pattern) || (best && text::ICompare(name, *best) >= 0)) continue;
    bool regular = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      regular = ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) best = std::string(name);
  }
  ::closedir(dir);
  if (failed) return std::nullopt;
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
