#pragma once
// "addng" and "delng": a rectangle where no gesture may start, added to or
// removed from a screen's zones while it runs. Both end the command (None).
//
//   addng;x,y,w,h[;skin file]    delng;x,y,w,h[;skin file]
//
// The zone is kept as "NG," and the rectangle, the form of a skin's own
// zone lines, so the gesture window reads both alike. With exactly three
// fields the screen is the loaded one of that skin file; otherwise the
// issuing screen.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult AddNGCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult DelNGCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
