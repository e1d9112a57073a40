#pragma once
// Entering a screen: after the new screen is shown, what the previous
// screen left on the display is taken down (the snapshot window, the video
// form when video is left, a second monitor's video backdrop, the map
// window), the old screen is unloaded when it is discardable, the new
// screen is set up by its name, and the active source is worked out again.
#include <string>

#include "shell/ScreenHandle.h"

namespace dw::sources {

// oldScreen is the screen left (after leaving a menu overlay, the screen
// under it); newName the lower-cased name given to BeforeScreenChange;
// menu is true when a menu screen was shown since the last load. Every step
// runs under the guard, and the active source is worked out at the end in
// every case.
void AfterScreenChange(ScreenHandle& oldScreen, const std::string& newName, bool menu);

// The set-up of the new screen by its name (exact), given the old screen's
// tag as it was before the old screen could be unloaded.
void SetUpNewScreen(const std::string& oldTag, const std::string& newName, bool menu);

}  // namespace dw::sources
