#pragma once
// The automation object's share of the program-wide state. The object itself
// keeps nothing; only the error screens that other programs put up for a
// number of seconds wait here for their time to run out.
#include <memory>
#include <vector>

#include "platform/loop/Timer.h"

namespace dw {

struct SdkState {
  // One timer per timed error screen still waiting; each goes once it fired.
  std::vector<std::unique_ptr<platform::Timer>> ErrscrnWaits;
};

}  // namespace dw
