#pragma once
// The words of the launcher and of screens that show another program:
//   "launch"        on "launch.skin" starts the selected entry's program (or
//                   places its window when it runs already); elsewhere it
//                   loads the launcher;
//   "close"         ends the program of the issuing screen and, on the
//                   navigation and DVD screens, gives back what they borrowed
//                   (the GPS port, the Map Monkey link, the pointer);
//   "pluginactive"  steps the front end aside for a plug-in's own window.
#include <string>

#include "command/StageResult.h"
#include "command/WordTable.h"

namespace dw {

class SkinForm;

void RegisterLauncherWords(WordTable& simpleWords);

StageResult LaunchCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult CloseCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult PluginActiveCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// The launcher screen's program one place on (or back) in the launched
// programs; past either end the screen itself shows again ("next" and
// "prev" on the launcher).
void StepLauncher(SkinForm& screen, bool forward);

}  // namespace dw
