#pragma once
// The verbs that change what a screen's buttons run: "switchbutton",
// "setbutton" and "setbuttonid". Each ends the command (None); a field or
// button that is missing makes its step do nothing, without a log line.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// switchbutton;n: button n of the issuing screen swaps the ">>"
// alternatives of its command.
StageResult SwitchButtonCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// setbutton;n;command: button n of the issuing screen runs the raw rest of
// the command (";" kept) from now on.
StageResult SetButtonCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// setbuttonid;id;command: every button of the issuing screen with that id
// runs field 2 alone.
StageResult SetButtonIdCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
