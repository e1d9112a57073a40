#pragma once
// The outside program a "load;" names with its screen, and the plug-in
// program a "plugin;" shows over the waiting screen "wait.skin".
//   load;skin;title;program[|arguments];window
//   plugin;window;program      (a load of "wait.skin")
// The program starts unless its window is there already; a load naming a
// program but no window starts it every time. The window is placed over
// the new screen, which goes directly behind it. A plug-in program is told
// "SHOWPLUGIN" when its window is there and "HIDEPLUGIN" when another
// screen replaces "wait.skin"; it ends its turn with "endplugin;" & its
// title.
#include <string>
#include <vector>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// Runs after the new screen is shown and its transition is over. fields
// are the load's own (a "plugin;" already turned into its load).
void StartScreenProgram(const std::vector<std::string>& fields, bool plugin, const ScreenHandle& newScreen);

// "endplugin;title": with exactly the plug-in's title, Cmd becomes "exit"
// and the result is Rerun (the screen history takes "wait.skin" away);
// any other title does nothing (None).
StageResult EndPluginCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
