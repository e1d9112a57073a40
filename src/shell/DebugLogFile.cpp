#include "shell/DebugLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/RegularFile.h"

namespace dw {

void DebugLogFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
}

bool DebugLogFile::Open(const std::string& path) {
  Close();
  platform::RegularFile file(path, platform::RegularFile::Access::AppendCreate);
  if (!file.IsOpen()) return false;
  fd_ = file.Release();
  path_ = path;
  checked_ = std::chrono::steady_clock::now();
  return true;
}

bool DebugLogFile::StillNamed() {
  const auto now = std::chrono::steady_clock::now();
  if (now - checked_ < nameCheck_) return true;
  checked_ = now;
  // Removed, renamed, or another file put in its place: the next entry goes
  // to the file under the name, as it would with an open per entry.
  struct stat open {}, named {};
  return ::fstat(fd_, &open) == 0 && ::stat(path_.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

void DebugLogFile::Append(const std::string& path, std::string_view line) {
  if (fd_ < 0 || path != path_ || !StillNamed()) {
    if (!Open(path)) return;
  }
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A full disk or a broken file: drop the entry, try afresh next time.
      Close();
      return;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace dw
