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
  const int fd = file.Release();
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  checked_ = std::chrono::steady_clock::now();
  // A line an earlier write left unfinished (the disk was full) gets its
  // line end first, so the next entry starts a line of its own.
  // The log is opened for appending only: its last byte is read through a
  // look of its own.
  endsMidLine_ = false;
  if (st.st_size > 0) {
    const platform::RegularFile look(path);
    const std::string last = look.IsOpen() ? look.ReadAt(static_cast<uint64_t>(st.st_size - 1), 1) : std::string();
    endsMidLine_ = last.size() == 1 && last[0] != '\n';
  }
  return true;
}

bool DebugLogFile::WriteAll(std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A full disk or a broken file: drop the entry, try afresh next time
      // (the next open sees a line left unfinished).
      Close();
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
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
  if (!endsMidLine_) {
    WriteAll(line);
    return;
  }
  std::string ended;
  ended.reserve(line.size() + 1);
  ended += '\n';
  ended += line;
  if (WriteAll(ended)) endsMidLine_ = false;
}

}  // namespace dw
