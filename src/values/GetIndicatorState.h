#pragma once
// An indicator code of a skin turned into the indicator's state: "True",
// "False", or the path of a picture that the screen draws into the
// indicator (or a file stamp, or what a plug-in answered). Plug-ins are
// asked first; a built-in code then decides, else the prefix forms
// ("file;", "vol;", "exists;", "!" and "custom", "phidin", "phidout",
// "pluginmgr|"). Every step that cannot run (an owner not installed, a
// missing control or file) is skipped silently and the state stays.
#include <string>

#include "shell/ScreenHandle.h"

namespace dw {

// code: as the skin gives it, without its double quotes ("$name$"
// references are expanded first). screen: the screen that shows the
// indicator; its lists, text boxes and indicators are the ones read.
std::string GetIndicatorState(const std::string& code, ScreenHandle screen);

}  // namespace dw
