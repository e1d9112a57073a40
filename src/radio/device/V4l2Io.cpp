/*
 * Passes each call to the system and turns its -1 and errno into a returned error code, so callers
 * need not look at errno.
 */
#include "radio/device/V4l2Io.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace dw {

int SystemV4l2Io::Open(const std::string& path, int flags) {
  // Programs started later do not inherit the tuner's descriptor.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  return fd >= 0 ? fd : -errno;
}

void SystemV4l2Io::Close(int fd) {
  if (fd >= 0) ::close(fd);
}

int SystemV4l2Io::Ioctl(int fd, unsigned long request, void* arg) {
  // A signal arriving meanwhile is no failure of the device.
  for (int tries = 0; tries < 100; ++tries) {
    if (::ioctl(fd, request, arg) == 0) return 0;
    if (errno != EINTR) return errno;
  }
  // The bound keeps a steady stream of signals from holding the caller here forever.
  return EINTR;
}

ssize_t SystemV4l2Io::Read(int fd, void* buffer, size_t size) {
  for (int tries = 0; tries < 100; ++tries) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return n;
    if (errno != EINTR) return -errno;
  }
  return -EINTR;
}

// Changes O_NONBLOCK alone and keeps the other flags; nothing is set if the mode is already right.
int SystemV4l2Io::SetNonBlocking(int fd, bool nonBlocking) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return errno;
  const int wanted = nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
  if (wanted != flags && ::fcntl(fd, F_SETFL, wanted) < 0) return errno;
  return 0;
}

}  // namespace dw
