/*
 * Opens or closes the CD door by the shared flag, through the device put into SystemState or else
 * the machine's own.
 */
#include "shell/ToggleCDDoor.h"
#include "shell/SystemState.h"

#include "platform/system/LinuxCdDoor.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {

void ToggleCDDoor() {
  static platform::LinuxCdDoor machine;
  SystemState& s = systemState();
  platform::CdDoor& door = s.cdDoor ? *s.cdDoor : machine;
  const std::string error = s.CDDoorOpen ? door.Close() : door.Open();
  if (!error.empty())
    WriteDebugLog("ToggleCDDoor: " + door.Device() + (s.CDDoorOpen ? " close: " : " open: ") + error);
  // Flipped after the log line, which still reads the old direction.
  s.CDDoorOpen = !s.CDDoorOpen;
}

}  // namespace dw
