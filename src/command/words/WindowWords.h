#pragma once
// The ";" verbs that act on another program's window: "sendmsg",
// "showwindow", "activate", "settopmost", "transparent", "sendkey" and
// "closewindow". Each leaves the result at None: the dispatcher goes on.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult SendMsgCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult ShowWindowCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult ActivateCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult SetTopMostCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult TransparentCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult SendKeyCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult CloseWindowCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// The key text of "sendkey" with "{SC}", "{CM}" and "{QT}" (any case) made
// ";", "," and a double quote.
std::string SendKeyText(std::string_view keys);

}  // namespace dw
