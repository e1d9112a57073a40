#include "platform/system/LinuxCdDoor.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dw::platform {

std::string LinuxCdDoor::Open() { return Request(CDROMEJECT); }
std::string LinuxCdDoor::Close() { return Request(CDROMCLOSETRAY); }

std::string LinuxCdDoor::Request(unsigned long request) const {
  // Without O_NONBLOCK opening a drive with no disc or an open tray fails.
  const int fd = ::open(device_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  const int result = ::ioctl(fd, request, 0);
  const int error = errno;
  ::close(fd);
  return result < 0 ? std::strerror(error) : std::string();
}

}  // namespace dw::platform
