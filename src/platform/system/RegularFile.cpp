#include "platform/system/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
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

namespace {

// Reads an open file to its end. reserve(room, done) gives room bytes of
// memory that keep the first done bytes read, and answers where they start.
// The first room is the size and one byte, so the read that finds the end
// needs no more (a small file costs no page); a file that grows while it is
// read gets double the room, and one byte past the bound refuses it, so a
// file is never taken for less than it holds. A file of /proc says 0 and
// holds more, so the size is only a first guess. The bytes read, or nothing
// when the read failed or the file holds more than maxBytes.
template <typename Reserve>
std::optional<size_t> ReadToEnd(const RegularFile& file, size_t maxBytes, Reserve reserve) {
  size_t room = static_cast<size_t>(file.Size()) + 1;
  char* at = reserve(room, 0);
  size_t done = 0;
  for (;;) {
    if (done == room) {
      if (room > maxBytes) return std::nullopt;
      room = std::min(maxBytes + 1, done + std::max<size_t>(done, 4096));
      at = reserve(room, done);
    }
    const ssize_t n = ::read(file.Fd(), at + done, room - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return done;
    done += static_cast<size_t>(n);
  }
}

// The outcome of a whole-file read that found no file to read, or one over
// the bound; nothing when the open file may be read.
std::optional<RegularFileRead::Outcome> RefusedBeforeReading(const RegularFile& file, size_t maxBytes) {
  if (!file.IsOpen()) {
    return file.GetStatus() == RegularFile::Status::Missing ? RegularFileRead::Outcome::Missing
                                                            : RegularFileRead::Outcome::Refused;
  }
  if (file.Size() > maxBytes) return RegularFileRead::Outcome::Refused;
  return std::nullopt;
}

}  // namespace

RegularFileRead ReadRegularFile(const std::string& path, size_t maxBytes) {
  RegularFileRead result;
  const RegularFile file(path);
  if (const auto refused = RefusedBeforeReading(file, maxBytes)) {
    result.outcome = *refused;
    return result;
  }
  std::string bytes;
  const auto size = ReadToEnd(file, maxBytes, [&bytes](size_t room, size_t) {
    bytes.resize(room);
    return bytes.data();
  });
  if (!size) return result;
  bytes.resize(*size);
  result.bytes = std::move(bytes);
  result.outcome = RegularFileRead::Outcome::Read;
  return result;
}

RegularFileBytes ReadRegularFileBytes(const std::string& path, size_t maxBytes) {
  RegularFileBytes result;
  const RegularFile file(path);
  if (const auto refused = RefusedBeforeReading(file, maxBytes)) {
    result.outcome = *refused;
    return result;
  }
  // Memory that is not zero-filled first: each byte is written once, by the
  // read, into the place where it is kept.
  std::unique_ptr<char[]> bytes;
  const auto size = ReadToEnd(file, maxBytes, [&bytes](size_t room, size_t done) {
    auto larger = std::make_unique_for_overwrite<char[]>(room);
    if (done > 0) std::copy(bytes.get(), bytes.get() + done, larger.get());
    bytes = std::move(larger);
    return bytes.get();
  });
  if (!size) return result;
  result.bytes = std::move(bytes);
  result.size = *size;
  result.outcome = RegularFileRead::Outcome::Read;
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
