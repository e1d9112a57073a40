#pragma once
// Reading a file that may turn out to be a FIFO or a device: such a path
// would block the one thread on open or read, so every reader of a file
// named by a skin, a setting, a list or a music folder opens it here. The
// open never waits (O_NONBLOCK) and anything but an ordinary file is
// refused before a byte is read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace dw::platform {

// An ordinary file held open for reading (a symbolic link is followed), or
// the reason there is none. Closed with the object.
class RegularFile {
 public:
  enum class Status {
    Open,
    Missing,     // no file under that name (a dangling link counts as none)
    NotRegular,  // a folder, FIFO, socket or device
    Unreadable,  // no permission, or another failure of the open
  };
  enum class Access {
    Read,
    ReadWriteCreate,  // also written; created empty (mode 0666 less the umask) when missing
    ReadWrite,        // also written; a missing file is not created
    AppendCreate,     // written at its end only, never read; created as ReadWriteCreate does
  };

  explicit RegularFile(const std::string& path, Access access = Access::Read);
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  Status GetStatus() const { return status_; }
  bool IsOpen() const { return fd_ >= 0; }
  // errno of a failed open; EISDIR for a folder, EINVAL for another kind.
  int OpenErrno() const { return errno_; }
  int Fd() const { return fd_; }
  // Hands the descriptor over to the caller, who closes it; the object then
  // holds none. -1 when it holds none.
  int Release();
  // The size when it was opened.
  uint64_t Size() const { return size_; }
  // Up to count bytes at offset: fewer near the end, none past it.
  std::string ReadAt(uint64_t offset, size_t count) const;

 private:
  void Close();
  int fd_ = -1;
  int errno_ = 0;
  Status status_ = Status::Unreadable;
  uint64_t size_ = 0;
};

struct RegularFileRead {
  enum class Outcome {
    Read,     // bytes hold the whole file
    Missing,  // no file under that name (a dangling link counts as none)
    Refused,  // a folder, FIFO, device, unreadable, or larger than the bound
  };
  Outcome outcome = Outcome::Refused;
  std::string bytes;
};

// Opens through RegularFile and reads the file whole when it holds at most
// maxBytes.
RegularFileRead ReadRegularFile(const std::string& path, size_t maxBytes);

// A whole file in memory of its own that is not zero-filled first: the read
// writes each byte once, into the place where it is kept (a large file, read
// again and again, costs no second pass over its bytes).
struct RegularFileBytes {
  RegularFileRead::Outcome outcome = RegularFileRead::Outcome::Refused;
  std::unique_ptr<char[]> bytes;  // size bytes and maybe some room after them
  size_t size = 0;
};
RegularFileBytes ReadRegularFileBytes(const std::string& path, size_t maxBytes);

// An ordinary file that may be changed: its permission bits allow writing
// for someone and the process may write it. False for a missing file.
bool IsWritableRegularFile(const std::string& path);

}  // namespace dw::platform
