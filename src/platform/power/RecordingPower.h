#pragma once
// A power service that only records what it was asked ("Reboot",
// "PowerOff", "Suspend", "Hibernate"), for tests. Refuse(name) makes that
// request's next call answer an error.
#include <set>
#include <string>
#include <vector>

#include "platform/power/PowerService.h"

namespace dw::platform {

class RecordingPower : public PowerService {
 public:
  PowerAnswer Reboot() override { return Record("Reboot"); }
  PowerAnswer PowerOff() override { return Record("PowerOff"); }
  PowerAnswer Suspend() override { return Record("Suspend"); }
  PowerAnswer Hibernate() override { return Record("Hibernate"); }

  void Refuse(const std::string& name) { refused_.insert(name); }
  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  PowerAnswer Record(const std::string& name) {
    calls_.push_back(name);
    if (refused_.erase(name)) return {false, "refused by the test"};
    return {true, ""};
  }

  std::vector<std::string> calls_;
  std::set<std::string> refused_;
};

}  // namespace dw::platform
