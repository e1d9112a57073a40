#pragma once
// "menu;": a smaller screen shown over the current one, which stays where
// it is underneath; "exit", "cancel" and "esc" close it through the screen
// history. An on-screen keyboard opened this way gets its starting text.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

class SkinForm;

// "menu;" skin [; title to speak]. Restart with Cmd = "cancel||" & Cmd in
// quotes while a menu is on top (it is closed first); Done when the skin
// cannot be loaded; else None.
StageResult MenuCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// The keyboard's edit box gets the text to be edited, by OSKTarget, and the
// caret goes after its last character.
void PrefillKeyboard(SkinForm& keyboard, const SkinForm* issuing);

}  // namespace dw
