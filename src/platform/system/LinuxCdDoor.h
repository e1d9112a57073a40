#pragma once
// The tray of /dev/cdrom through the CD-ROM ioctls.
#include "platform/system/CdDoor.h"

namespace dw::platform {

class LinuxCdDoor : public CdDoor {
 public:
  explicit LinuxCdDoor(std::string device = "/dev/cdrom") : device_(std::move(device)) {}
  std::string Open() override;
  std::string Close() override;
  std::string Device() const override { return device_; }

 private:
  std::string Request(unsigned long request) const;
  std::string device_;
};

}  // namespace dw::platform
