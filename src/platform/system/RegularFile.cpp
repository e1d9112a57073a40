#include "platform/system/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dw::platform {

RegularFileRead ReadRegularFile(const std::string& path, size_t maxBytes) {
  RegularFileRead result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) result.outcome = RegularFileRead::Outcome::Missing;
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return result;
  }
  std::string bytes;
  size_t done = 0;
  // The file may grow while it is read: one byte past the bound refuses it,
  // so a file is never taken for less than it holds.
  for (;;) {
    if (done == bytes.size()) {
      if (bytes.size() > maxBytes) break;
      bytes.resize(std::min(maxBytes + 1, std::max<size_t>(static_cast<size_t>(st.st_size), done + 4096)));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (n == 0) {
      result.outcome = RegularFileRead::Outcome::Read;
      break;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (result.outcome != RegularFileRead::Outcome::Read || done > maxBytes) {
    result.outcome = RegularFileRead::Outcome::Refused;
    return result;
  }
  bytes.resize(done);
  result.bytes = std::move(bytes);
  return result;
}

bool IsWritableRegularFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The write bits count even for a user whom the system would let write
  // anyway: a file marked read-only is meant to stay as it is.
  return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace dw::platform
