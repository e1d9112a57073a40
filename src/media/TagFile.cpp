#include "media/TagFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dw {

TagFile::TagFile(const std::string& path, Mode mode) : path_(path) {
  const int flags = mode == Mode::Read ? O_RDONLY : (O_RDWR | O_CREAT);
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    errno_ = errno;
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    errno_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return;
  }
  // Other writers are kept out for as long as the file is open; one that
  // holds a lock already makes the open fail rather than wait.
  struct flock lock {};
  lock.l_type = mode == Mode::Read ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &lock) != 0) {
    errno_ = errno;
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
}

TagFile::~TagFile() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

std::string TagFile::ReadAt(uint64_t offset, size_t count) const {
  if (fd_ < 0 || offset >= size_) return {};
  if (count > size_ - offset) count = static_cast<size_t>(size_ - offset);
  std::string out(count, '\0');
  size_t got = 0;
  while (got < count) {
    ssize_t n = ::pread(fd_, out.data() + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the file shrank or failed: keep what was read
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return out;
}

}  // namespace dw
