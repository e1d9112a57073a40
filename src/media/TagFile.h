#pragma once
// A media file held open for one tag read or write, other writers locked out
// (an advisory fcntl lock), read at positions with every read cut at the
// file's end. Only an ordinary file opens: a FIFO or a device named like a
// song is refused at once rather than waited on.
#include <cstdint>
#include <string>

#include "platform/system/RegularFile.h"

namespace dw {

class TagFile {
 public:
  enum class Mode {
    Read,              // read only; a shared lock keeps writers out
    ReadWriteCreate,   // read and write, created empty when missing; exclusive lock
    ReadWrite,         // read and write, never created; exclusive lock
  };

  TagFile(const std::string& path, Mode mode);
  TagFile(const TagFile&) = delete;
  TagFile& operator=(const TagFile&) = delete;

  const std::string& Path() const { return path_; }
  bool IsOpen() const { return open_; }
  // errno of a failed open (a folder gives EISDIR, a FIFO or device EINVAL,
  // a held lock EAGAIN).
  int OpenErrno() const { return errno_; }
  uint64_t Size() const { return open_ ? file_.Size() : 0; }
  // The descriptor, for copying the file on without reading it here.
  int Fd() const { return file_.Fd(); }

  // Up to count bytes at offset: fewer near the end, none past it.
  std::string ReadAt(uint64_t offset, size_t count) const;
  // The whole file.
  std::string ReadAll() const { return ReadAt(0, static_cast<size_t>(Size())); }

 private:
  std::string path_;
  platform::RegularFile file_;  // closing drops the lock
  bool open_ = false;
  int errno_ = 0;
};

}  // namespace dw
