#pragma once
// Leaving a screen: before the next screen is shown, what belonged to the
// screen being left is undone (the keyboard's top-most state, an outside
// DVD program, TV mode, a menu overlay, the browser's folder, an SMS text
// changed but not sent, an embedded program's window), and the sources are
// made ready for the next screen: the radio sources ended, the music saved
// and stopped or resumed, the DVD program or the video form brought up.
#include <string>

#include "shell/ScreenHandle.h"

namespace dw::sources {

// oldScreen is the screen being left; leaving a menu overlay replaces it by
// the screen under the menu (the caller hides and passes on that one).
// newName is the lower-cased skin file name of the next screen, "dvd" (DVD
// playback, on "video_player.skin"), or "" (the shutdown). Every step runs
// under the guard: one that fails is skipped.
void BeforeScreenChange(ScreenHandle& oldScreen, const std::string& newName);

}  // namespace dw::sources
