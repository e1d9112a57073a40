#pragma once
// The shutdown's share of the program-wide state: whether it runs, the
// neighbours it calls, and the machine's power.
#include <memory>

#include "platform/power/LogindWatch.h"
#include "platform/power/PowerService.h"
#include "shell/power/ShutdownHooks.h"

namespace dw {

struct ShutdownState {
  // The sequence has passed its hand-off: a further Shutdown returns at
  // once until the restart in the same process.
  bool Running = false;
  ShutdownHooks Hooks;
  // Reboot and power off; the login manager's, made on first use, unless a
  // test put another here.
  std::shared_ptr<platform::PowerService> Power;
  // The login manager's notices and the shutdown delay, while heard.
  std::unique_ptr<platform::LogindWatch> Logind;
};

}  // namespace dw
