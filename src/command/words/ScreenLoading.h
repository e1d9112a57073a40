#pragma once
// "load;" and "plugin;": another screen becomes the current one. And the
// four steps that "menu;" and "preload;" share with them: building a screen
// into the screen list, announcing the change, keeping the screen history
// and uncovering the new screen with a transition.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

class SkinForm;

// "load;" skin [; title to speak [; program [; window]]] and
// "plugin;" window ; program (a load of "wait.skin"). Done when the screen
// cannot be loaded or is the issuing screen itself, else None; Cmd is never
// rewritten. The program and its window: ScreenPrograms.h.
StageResult LoadCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// Builds the screen of skin file Name (from the skin folder) into the list,
// making room under `screenlimit` (never at the cost of the current or the
// issuing screen). The slot, or -1 when the skin cannot be loaded (the list
// is then back to its size, or one shorter when a screen made room).
int LoadScreenIntoList(const std::string& Name, bool Silent, const ScreenHandle& issuing);

// "ONSCREENCHANGE" runs right after the current command: quoted, first in
// the queue, unless the first entry already holds it.
void QueueScreenChange();

// Going to a screen that is in the history unwinds both stacks until its
// entry is on top; any other screen is pushed with the command that showed
// it. Names are compared whole, without regard to case.
void RecordScreenHistory(const std::string& Name, const SkinForm& NewScreen, const std::string& Cmd);

// Takes the snapshot away with the effect in force: the forced one of the
// last "load;", else the new screen's entry effect, else the fallback
// screen's own effect (when no entry effect is given). Fallback may be null.
void RunScreenTransition(const SkinForm& NewScreen, const SkinForm* FallbackScreen);

}  // namespace dw
