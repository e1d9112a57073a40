#pragma once
// The machine's power (reboot, power off, suspend, hibernate): the login
// manager's, made on first use, unless a test put another in
// app().shutdown.Power.
#include "platform/power/PowerService.h"

namespace dw {

platform::PowerService& MachinePower();

}  // namespace dw
