#pragma once
// A media file held open for one tag read or write, other writers locked out
// (an advisory fcntl lock), read at positions with every read cut at the
// file's end.
#include <cstdint>
#include <string>

namespace dw {

class TagFile {
 public:
  enum class Mode {
    Read,              // read only; a shared lock keeps writers out
    ReadWriteCreate,   // read and write, created empty when missing; exclusive lock
  };

  TagFile(const std::string& path, Mode mode);
  ~TagFile();
  TagFile(const TagFile&) = delete;
  TagFile& operator=(const TagFile&) = delete;

  const std::string& Path() const { return path_; }
  bool IsOpen() const { return fd_ >= 0; }
  // errno of a failed open (a folder gives EISDIR, a held lock EAGAIN).
  int OpenErrno() const { return errno_; }
  uint64_t Size() const { return size_; }

  // Up to count bytes at offset: fewer near the end, none past it.
  std::string ReadAt(uint64_t offset, size_t count) const;
  // The whole file.
  std::string ReadAll() const { return ReadAt(0, static_cast<size_t>(size_)); }

 private:
  std::string path_;
  int fd_ = -1;
  int errno_ = 0;
  uint64_t size_ = 0;
};

}  // namespace dw
