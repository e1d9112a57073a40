#pragma once
// The word "reloadskin": every loaded screen goes and the skin folder
// `skinpath` is built afresh from its main menu. "setskin;" hands the word
// back after setting the folder, and the skin browser's "select" runs the
// reload itself once it has set it.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// "reloadskin": "ONSKINEND" at the back of the queue, then
// ReloadSkinFolder. Done.
StageResult ReloadSkinWord(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// Reloads the skin folder `skinpath`; the caller has queued "ONSKINEND".
// The folder is checked first: one that cannot give a main menu changes no
// screen; skinpath goes back to the folder in use, "ONSKINSTART" is queued
// and the refusal is reported (the word from Cmd). Cmd exactly "RELOADSKIN"
// while a "load;" waits first in the queue loads the main menu without
// showing it: the snapshot stays up, and the current screen and the history
// keep their texts, until the queued screen shows.
void ReloadSkinFolder(const std::string& Cmd);

}  // namespace dw
