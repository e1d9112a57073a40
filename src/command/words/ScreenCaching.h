#pragma once
// Managing the screen cache without showing another screen: "reloadscreen;"
// rebuilds the issuing screen from its skin file, "unloadscreen;" frees a
// hidden screen (and may close the program shown in it), "preload;" and the
// word "preloadscrns" build screens ahead of their first use.
#include <functional>
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

class SkinForm;

// "reloadscreen;" mode: a new screen from the same skin file takes the
// issuing screen's slot, then the old one goes. Mode "true" (any case)
// keeps the browser or play list position; any mode keeps the custom
// list's items. When the skin no longer loads, the old screen stays. None.
StageResult ReloadScreenCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// "unloadscreen;" skin [; close program]: frees a loaded, hidden screen that
// is neither the main menu nor kept loaded; its program is closed unless
// the command has exactly three fields and field 2 reads as False. None.
StageResult UnloadScreenCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// "preload;" skin: builds the screen hidden, making room under the screen
// limit. Done when the skin cannot be loaded, else None.
StageResult PreloadCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// The word "preloadscrns": every entry of the preload list that is not
// loaded yet. Done.
StageResult PreloadScreensWord(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// One entry of the preload list: skipped when loaded or when its file is
// missing (no room is made for it); a skin that does not build is logged
// "Invalid Preload Skin file: " & name and leaves no slot behind. True when
// the screen is loaded afterwards. build fills the new screen from the skin
// folder (silently); by default the screen commands' skin loader.
using ScreenBuilder = std::function<bool(const std::string& name, SkinForm& screen)>;
bool PreloadListedScreen(const std::string& Name, const ScreenHandle& issuing, const ScreenBuilder& build = {});

// The word "reloadscreen": "RELOADSCREEN;FALSE" straight to the ";" verbs
// for the issuing screen. Done.
StageResult ReloadScreenWord(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
