#pragma once
// The system services' state: the devices they talk to (the machine's own
// unless a test or the start-up puts others in), the saved gamma ramp and
// the CD door flag.
#include <memory>
#include <string>

#include "platform/system/CdDoor.h"
#include "platform/display/GammaDevice.h"
#include "platform/system/MemoryReader.h"
#include "platform/windows/WindowHandle.h"

namespace dw::platform {
class WindowRegistry;
}

namespace dw {

struct SystemState {
  // None: the machine's own memory status.
  std::shared_ptr<const platform::MemoryReader> memory;
  // None: the machine's /dev/cdrom.
  std::shared_ptr<platform::CdDoor> cdDoor;
  // None: no gamma here (no X server).
  std::shared_ptr<platform::GammaDevice> gamma;
  platform::GammaRamp SavedGammaRamp{};
  platform::GammaRamp WorkGammaRamp{};
  // False until a ramp other than all zeros was saved.
  bool GammaSaved = false;
  // Starts closed, so the first "eject" opens the door.
  bool CDDoorOpen = false;
  // Every window the program can act on; made on first use.
  std::shared_ptr<platform::WindowRegistry> windows;
  // The window finder's search, rewritten by every search.
  struct {
    std::string SearchCaption;
    std::string SearchClass;
    platform::WindowHandle FoundWindow = 0;
  } finder;
};

// The one SystemState of the program; ResetApp() makes it fresh with the
// rest of the program-wide state.
SystemState& systemState();
void ResetSystemState();

}  // namespace dw
