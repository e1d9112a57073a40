#pragma once
// The system's short warning sound. On X11 the server's bell rings; a
// headless display, or SDL on another video driver, has no bell and stays
// silent. Every beep asked for is counted, so a caller's beep can be seen
// by a test even where nothing sounds.
#include <cstdint>

namespace dw::platform {

class Display;

// Rings the bell of the X server that shows display's frame, when it is
// shown in an X window; nothing otherwise.
void Beep(const Display& display);
// How many beeps were asked for in this process.
uint64_t BeepCount();

}  // namespace dw::platform
