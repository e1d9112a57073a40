#pragma once
// The verbs that reach a screen's Flash movies: "setflashvar" passes a
// variable to every movie of the issuing screen, "showflash" shows or hides
// one movie of the current screen. Both end the command (None).
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// setflashvar;name;value: the name upper-cased, to movies 1 onwards.
StageResult SetFlashVarCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// showflash;n;truth: movie n of the current screen shown or hidden.
StageResult ShowFlashCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
