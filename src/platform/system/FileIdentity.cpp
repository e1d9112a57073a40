/*
 * Resolves a path first and then stats the resolved name, so two links to one file give equal
 * identities.
 */
#include "platform/system/FileIdentity.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

namespace dw::platform {

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  char real[PATH_MAX];
  if (!::realpath(path.c_str(), real)) return std::nullopt;
  struct stat st {};
  // Folders and devices get no identity.
  if (::stat(real, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileIdentity id;
  id.path = real;
  id.size = static_cast<uint64_t>(st.st_size);
  // 5 s and 7 ns give 5000000007.
  id.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  id.inode = static_cast<uint64_t>(st.st_ino);
  id.device = static_cast<uint64_t>(st.st_dev);
  return id;
}

}  // namespace dw::platform
