#pragma once
// Screens kept out of the screen list by a skin folder switch because a
// program named in "EmbedAppList" lives on in their window. Only the window
// is left of each; a kept screen is freed once a newer kept screen hosts
// the same program, or once the program is gone.
#include "shell/ScreenHandle.h"

namespace dw {

// Keeps the screen (already out of the list): its window hidden, nothing
// but the window left; an older kept screen of the same program is freed.
void KeepScreen(ScreenHandle screen);

// Frees the kept screens whose program's window can no longer be found.
void FreeLostKeptScreens();

// Frees every kept screen (the shutdown, before the program ends or starts
// again in the same process).
void FreeKeptScreens();

}  // namespace dw
