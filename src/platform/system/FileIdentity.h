#pragma once
// What tells one file from another on disk without reading it: its real
// path (symbolic links followed), size, modification time and inode. A file
// replaced or changed in place gets another identity.
#include <cstdint>
#include <optional>
#include <string>

namespace dw::platform {

struct FileIdentity {
  std::string path;  // real path
  uint64_t size = 0;
  int64_t mtimeNs = 0;
  uint64_t inode = 0;
  uint64_t device = 0;

  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file that path names (a link is followed); nullopt
// when it cannot be read.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

}  // namespace dw::platform
