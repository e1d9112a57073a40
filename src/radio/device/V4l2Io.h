#pragma once
// The few system calls a Video4Linux2 radio tuner is driven through: open,
// close, ioctl, read and the descriptor's blocking mode. The tuner code goes
// through this seam only, so that tests can put a device of their own in
// the place of /dev/radioN. The hardware seek calls Ioctl from a worker
// thread: an implementation answers calls from any thread.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace dw {

class V4l2Io {
 public:
  virtual ~V4l2Io() = default;
  // A descriptor, or minus the errno value.
  virtual int Open(const std::string& path, int flags) = 0;
  virtual void Close(int fd) = 0;
  // 0, or the errno value of the failure.
  virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
  // Bytes read (0 at the end), or minus the errno value.
  virtual ssize_t Read(int fd, void* buffer, size_t size) = 0;
  // 0, or the errno value of the failure.
  virtual int SetNonBlocking(int fd, bool nonBlocking) = 0;
  // Where the kernel's device tree is (the USB reset finds a tuner's USB
  // device there).
  virtual std::string SysfsRoot() const { return "/sys"; }
};

// The system's own calls.
class SystemV4l2Io : public V4l2Io {
 public:
  int Open(const std::string& path, int flags) override;
  void Close(int fd) override;
  int Ioctl(int fd, unsigned long request, void* arg) override;
  ssize_t Read(int fd, void* buffer, size_t size) override;
  int SetNonBlocking(int fd, bool nonBlocking) override;
};

}  // namespace dw
