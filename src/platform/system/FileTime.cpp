/*
 * Gives a file's modification time as one nanosecond count: 2 s and 5 ns become 2000000005.
 */
#include "platform/system/FileTime.h"

#include <sys/stat.h>

namespace dw::platform {

std::optional<int64_t> ModificationTimeNs(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

}  // namespace dw::platform
