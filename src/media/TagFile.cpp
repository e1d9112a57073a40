#include "media/TagFile.h"

#include <fcntl.h>

#include <cerrno>

namespace dw {

TagFile::TagFile(const std::string& path, Mode mode)
    : path_(path),
      file_(path, mode == Mode::Read          ? platform::RegularFile::Access::Read
                  : mode == Mode::ReadWrite ? platform::RegularFile::Access::ReadWrite
                                            : platform::RegularFile::Access::ReadWriteCreate) {
  if (!file_.IsOpen()) {
    errno_ = file_.OpenErrno();
    return;
  }
  // Other writers are kept out for as long as the file is open; one that
  // holds a lock already makes the open fail rather than wait.
  struct flock lock {};
  lock.l_type = mode == Mode::Read ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(file_.Fd(), F_SETLK, &lock) != 0) {
    errno_ = errno;
    return;  // the file stays open, unused, until the object goes

  }
  open_ = true;
}

std::string TagFile::ReadAt(uint64_t offset, size_t count) const {
  return open_ ? file_.ReadAt(offset, count) : std::string();
}

}  // namespace dw
