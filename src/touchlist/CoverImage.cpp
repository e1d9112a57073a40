/*
 * Walks one folder, without going into subfolders, and keeps only the best match so far, so no
 * list is gathered or sorted.
 */
#include "touchlist/CoverImage.h"

#include <fnmatch.h>

#include <filesystem>
#include <system_error>

#include "shell/Text.h"

namespace dw {

std::optional<std::string> FirstCoverFile(const std::string& folder, const std::string& pattern) {
  if (pattern.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::optional<std::string> best;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    // If "Folder.jpg" is listed before "cover.jpg", the second replaces the first.
    if (!best || text::ICompare(name, *best) < 0) best = name;
  }
  return best;
}

}  // namespace dw
