/*
 * Turns the name a row shows back into a path, trying an exact or any-case match before the
 * re-cased one. The free functions ask the file system at each call, while FolderNames lists its
 * folder once and answers from memory, passing rows it cannot match that way to the free
 * RowOnDisk. When nothing matches, both give the path as shown, so a returned path need not exist.
 */
#include "touchlist/DiskNames.h"

#include <dirent.h>

#include <filesystem>

#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {

std::string FolderText(std::string_view text) {
  if (text.empty()) return {};
  std::string folder = paths::MapDrive(text, app().shell.drivemap);
  if (folder.front() != '/') {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(folder, ec);
    // On failure the mapped path stays relative, but it still gets its closing slash.
    if (!ec) folder = absolute.string();
  }
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::optional<std::string> FindOnDisk(const std::string& folder, std::string_view shown) {
  const std::string wanted = paths::Join(folder, shown);
  if (auto found = paths::Resolve(wanted)) return found;
  // Letters outside ASCII change case only through the re-casing rows use.
  if (shown.find('/') != std::string_view::npos) return std::nullopt;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder,
                                         std::filesystem::directory_options::skip_permission_denied, ec);
  // An error while listing ends the search as if nothing matched.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (ProperCase(name) == shown) return paths::Join(folder, name);
  }
  return std::nullopt;
}

std::string OnDiskOr(const std::string& path) {
  auto found = paths::Resolve(path);
  return found ? *found : path;
}

std::string RowOnDisk(const std::string& folder, std::string_view shown) {
  if (folder.empty()) return OnDiskOr(std::string(shown));
  return FindOnDisk(folder, shown).value_or(paths::Join(folder, shown));
}

FolderNames::FolderNames(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  DIR* d = ::opendir(folder_.c_str());
  if (!d) return;
  read_ = true;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") inOrder_.emplace_back(name);
  }
  ::closedir(d);
  // The set views the names in place: filled once they no longer move.
  names_.reserve(inOrder_.size());
  for (const std::string& name : inOrder_) names_.insert(name);
}

// Most rows name their entry exactly: the re-cased names are worked out
// only when a row does not.
void FolderNames::MapOtherCases() const {
  // Const callers fill these maps without a lock, so threads sharing one object must take turns.
  if (casesMapped_) return;
  casesMapped_ = true;
  for (const std::string& name : inOrder_) {
    // emplace leaves an existing key alone: with "ROCK" listed before "Rock", the key "rock" keeps
    // leading to "ROCK".
    byLowerCase_.emplace(text::ToLower(name), name);
    byShownName_.emplace(ProperCase(name), name);
  }
}

std::string FolderNames::RowOnDisk(std::string_view shown) const {
  // Further components, or a folder that could not be read: the slow way.
  if (!read_ || shown.empty() || shown.find('/') != std::string_view::npos || shown == "." || shown == "..")
    return dw::RowOnDisk(folder_, shown);
  if (names_.count(shown)) return paths::Join(folder_, shown);
  const std::string name(shown);
  MapOtherCases();
  // The lower-case map is asked before the re-cased one, keeping the order FindOnDisk uses.
  if (auto it = byLowerCase_.find(text::ToLower(name)); it != byLowerCase_.end()) return paths::Join(folder_, it->second);
  if (auto it = byShownName_.find(name); it != byShownName_.end()) return paths::Join(folder_, it->second);
  return paths::Join(folder_, name);
}

}  // namespace dw
