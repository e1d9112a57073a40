/*
 * Sends each power request to logind as one blocking call over a bus connection that the first
 * request opens and later ones reuse. The public methods differ only in the name they pass to
 * Call, which turns the result into a PowerAnswer.
 */
#include "platform/power/LogindPower.h"

#include <systemd/sd-bus.h>

#include <cstring>

#include "platform/power/LogindNames.h"

namespace dw::platform {
namespace {

using logind::kCallTimeoutUsec;
using logind::kManager;
using logind::kPath;
using logind::kService;

class LogindPower : public PowerService {
 public:
  ~LogindPower() override {
    if (bus_) sd_bus_flush_close_unref(bus_);
  }
  PowerAnswer Reboot() override { return Call("Reboot"); }
  PowerAnswer PowerOff() override { return Call("PowerOff"); }
  PowerAnswer Suspend() override { return Call("Suspend"); }
  PowerAnswer Hibernate() override { return Call("Hibernate"); }

 private:
  PowerAnswer Call(const char* method) {
    if (!bus_) {
      const int r = sd_bus_open_system(&bus_);
      if (r < 0) {
        // Left null, so the next request tries to open the bus again.
        bus_ = nullptr;
        return {false, std::string("no system bus (") + std::strerror(-r) + ")"};
      }
      // Set once per connection: 5,000,000 microseconds gives each call five seconds.
      sd_bus_set_method_call_timeout(bus_, kCallTimeoutUsec);
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // The one argument: interactive false.
    const int r = sd_bus_call_method(bus_, kService, kPath, kManager, method, &error, &reply, "b", 0);
    PowerAnswer answer{r >= 0, ""};
    // Without a message in the error, the negative result is a negated errno.
    if (r < 0)
      answer.error = error.message ? std::string(error.name ? error.name : "") + ": " + error.message
                                   : std::string(std::strerror(-r));
    // The answer holds its own copy of the text by now.
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return answer;
  }

  sd_bus* bus_ = nullptr;
};

}  // namespace

std::unique_ptr<PowerService> MakeLogindPower() { return std::make_unique<LogindPower>(); }

}  // namespace dw::platform
