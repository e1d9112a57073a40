#pragma once
// Chooses and opens the display: DW_DISPLAY=sdl or headless decides; without
// it, sdl when a display server is reachable (DISPLAY or WAYLAND_DISPLAY set),
// else headless. An SDL display that cannot open falls back to headless.
#include <memory>
#include <string>

#include "platform/display/Display.h"

namespace dw::platform {

// "sdl" or "headless" from DW_DISPLAY's value (nullptr when unset) and
// whether a display server is reachable. Other values count as unset.
std::string ChooseDisplayKind(const char* dwDisplay, bool serverReachable);

std::unique_ptr<Display> OpenDisplay(int width, int height, bool fullscreen);

}  // namespace dw::platform
