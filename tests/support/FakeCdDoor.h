#pragma once
// A CD door that records what it was asked and fails when told to.
#include <string>
#include <vector>

#include "platform/system/CdDoor.h"

namespace dw::test {

class FakeCdDoor : public platform::CdDoor {
 public:
  std::string Open() override { calls.push_back("open"); return failure; }
  std::string Close() override { calls.push_back("close"); return failure; }
  std::string Device() const override { return "/dev/fakecd"; }

  std::vector<std::string> calls;
  std::string failure;  // "" succeeds
};

}  // namespace dw::test
