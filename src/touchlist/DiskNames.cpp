#include "touchlist/DiskNames.h"

#include <filesystem>

#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"

namespace dw {

std::string FolderText(std::string_view text) {
  if (text.empty()) return {};
  std::string folder = paths::MapDrive(text, app().shell.drivemap);
  if (folder.front() != '/') {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(folder, ec);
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

}  // namespace dw
