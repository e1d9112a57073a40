#pragma once
// The verbs that choose a command: "byvar" by a variable's value, "byind"
// by an indicator's state. The chosen alternative of the "<<" list is handed
// back in double quotes with Restart, so the dispatcher runs it from the
// start. An index that names no alternative runs nothing: Done, with one
// "WARNING! " line.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// byvar;name;alt0<<alt1<<...: "false" or a missing variable chooses 0,
// "true" 1 (any case), any other value its number rounded (halves to even).
StageResult ByVarCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// byind;code;alt0<<alt1: the state "False" (exactly) or "" chooses 0,
// any other state 1.
StageResult ByIndCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
