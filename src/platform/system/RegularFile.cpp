#include "platform/system/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace dw::platform {

RegularFile::RegularFile(const std::string& path, Access access) {
  const int flags = access == Access::Read           ? O_RDONLY
                    : access == Access::ReadWrite    ? O_RDWR
                    : access == Access::AppendCreate ? (O_WRONLY | O_APPEND | O_CREAT)
                                                     : (O_RDWR | O_CREAT);
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  // On an ordinary file it changes nothing.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    errno_ = errno;
    status_ = errno_ == ENOENT ? Status::Missing : Status::Unreadable;
    // A FIFO opened for writing with no reader, or a device with nothing
    // behind it.
    if (errno_ == ENXIO) errno_ = EINVAL, status_ = Status::NotRegular;
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    errno_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    status_ = Status::NotRegular;
    ::close(fd);
    return;
  }
  fd_ = fd;
  status_ = Status::Open;
  size_ = static_cast<uint64_t>(st.st_size);
}

RegularFile::~RegularFile() { Close(); }

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(other.fd_), errno_(other.errno_), status_(other.status_), size_(other.size_) {
  other.fd_ = -1;
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    errno_ = other.errno_;
    status_ = other.status_;
    size_ = other.size_;
    other.fd_ = -1;
  }
  return *this;
}

int RegularFile::Release() { return std::exchange(fd_, -1); }

void RegularFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string RegularFile::ReadAt(uint64_t offset, size_t count) const {
  if (fd_ < 0 || offset >= size_) return {};
  if (count > size_ - offset) count = static_cast<size_t>(size_ - offset);
  std::string out(count, '\0');
  size_t got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd_, out.data() + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the file shrank or failed: keep what was read
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return out;
}

RegularFileRead ReadRegularFile(const std::string& path, size_t maxBytes) {
  RegularFileRead result;
  const RegularFile file(path);
  if (!file.IsOpen()) {
    if (file.GetStatus() == RegularFile::Status::Missing) result.outcome = RegularFileRead::Outcome::Missing;
    return result;
  }
  // A file of /proc says 0 and holds more, so the size is only a first guess.
  if (file.Size() > maxBytes) return result;
  std::string bytes;
  size_t done = 0;
  // The file may grow while it is read: one byte past the bound refuses it,
  // so a file is never taken for less than it holds. The first room is the
  // size and one byte, so the read that finds the end needs no more room
  // (a small file no longer costs a page); past it the room doubles.
  for (;;) {
    if (done == bytes.size()) {
      if (bytes.size() > maxBytes) break;
      const size_t room = bytes.empty() ? static_cast<size_t>(file.Size()) + 1 : done + std::max<size_t>(done, 4096);
      bytes.resize(std::min(maxBytes + 1, room));
    }
    const ssize_t n = ::read(file.Fd(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (n == 0) {
      result.outcome = RegularFileRead::Outcome::Read;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (result.outcome != RegularFileRead::Outcome::Read || done > maxBytes) {
    result.outcome = RegularFileRead::Outcome::Refused;
    return result;
  }
  bytes.resize(done);
  result.bytes = std::move(bytes);
  return result;
}

RegularFileBytes ReadRegularFileBytes(const std::string& path, size_t maxBytes) {
  RegularFileBytes result;
  const RegularFile file(path);
  if (!file.IsOpen()) {
    if (file.GetStatus() == RegularFile::Status::Missing) result.outcome = RegularFileRead::Outcome::Missing;
    return result;
  }
  if (file.Size() > maxBytes) return result;
  // As ReadRegularFile: the size and one byte of room, so the read that
  // finds the end needs no more; a file that grows gets double the room,
  // and one byte past the bound refuses it.
  size_t room = static_cast<size_t>(file.Size()) + 1;
  auto bytes = std::make_unique_for_overwrite<char[]>(room);
  size_t done = 0;
  for (;;) {
    if (done == room) {
      if (room > maxBytes) break;
      const size_t grown = std::min(maxBytes + 1, done + std::max<size_t>(done, 4096));
      auto larger = std::make_unique_for_overwrite<char[]>(grown);
      std::copy(bytes.get(), bytes.get() + done, larger.get());
      bytes = std::move(larger);
      room = grown;
    }
    const ssize_t n = ::read(file.Fd(), bytes.get() + done, room - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (n == 0) {
      result.outcome = RegularFileRead::Outcome::Read;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (result.outcome != RegularFileRead::Outcome::Read || done > maxBytes) {
    result.outcome = RegularFileRead::Outcome::Refused;
    return result;
  }
  result.bytes = std::move(bytes);
  result.size = done;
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
