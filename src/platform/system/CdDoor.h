#pragma once
// The CD drive's tray.
#include <string>

namespace dw::platform {

class CdDoor {
 public:
  virtual ~CdDoor() = default;
  // "" when done, else the reason it failed.
  virtual std::string Open() = 0;
  virtual std::string Close() = 0;
  // The device named in log lines.
  virtual std::string Device() const = 0;
};

}  // namespace dw::platform
