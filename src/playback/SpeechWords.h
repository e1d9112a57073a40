#pragma once
// The ";" commands that speak a text (the text ends at the next ";"):
//   say;text    through the speech service, which lowers the player's
//               volume meanwhile and speaks only when "voice" is on
//   talk;text   at once through the speech engine, whatever "voice" says
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult SayCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult TalkCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
