#pragma once
// The verbs that write a setting line into a settings file: "savetoini"
// into dw.ini, "savetoskin" into the current skin folder's skin.ini. Only
// the file changes: settings and variables already read keep their values.
// Each answers None (done).
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// savetoini;key;value: the line key=value (the raw rest, "++" as "||").
StageResult SaveToIniCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// savetoskin;key;value: the same line into `skinpath`'s skin.ini.
StageResult SaveToSkinCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
