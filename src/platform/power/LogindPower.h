#pragma once
// The machine's power through systemd-logind: the Manager's Reboot,
// PowerOff, Suspend and Hibernate methods on the system bus, never
// interactive (no password prompt: the policy of the seat decides). The bus
// is the one DBUS_SYSTEM_BUS_ADDRESS names, else the system's own.
#include <memory>

#include "platform/power/PowerService.h"

namespace dw::platform {

// Connects on first use; a bus that cannot be reached answers every call
// with the reason.
std::unique_ptr<PowerService> MakeLogindPower();

}  // namespace dw::platform
