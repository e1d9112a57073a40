#include "platform/system/PrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace dw::platform {

bool MakePrivateFolders(const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  if (folder.empty()) return true;  // the current folder
  // The missing folders, the deepest first.
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = fs::path(folder).lexically_normal(); !p.empty(); p = p.parent_path()) {
    if (p.filename().empty()) p = p.parent_path();  // a final "/"
    if (p.empty() || fs::exists(p, ec)) break;
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;  // made meanwhile by someone else: theirs
      if (error) *error = "cannot make the folder " + it->string() + ": " + std::strerror(errno);
      return false;
    }
    // The umask may have taken bits away, never added any: 0700 exactly.
    ::chmod(it->c_str(), 0700);
  }
  if (!fs::is_directory(folder, ec)) {
    if (error) *error = folder + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace dw::platform
