#pragma once
// Rebooting, powering off, suspending and hibernating the machine. On Linux
// the login manager decides (logind over the system bus, LogindPower); tests
// put a RecordingPower in its place. Each call asks and returns: success, or
// the reason it was refused.
#include <string>

namespace dw::platform {

struct PowerAnswer {
  bool ok = false;
  // Why the request was refused or could not be sent; "" on success.
  std::string error;
};

class PowerService {
 public:
  virtual ~PowerService() = default;
  virtual PowerAnswer Reboot() = 0;
  virtual PowerAnswer PowerOff() = 0;
  virtual PowerAnswer Suspend() = 0;
  virtual PowerAnswer Hibernate() = 0;
};

}  // namespace dw::platform
