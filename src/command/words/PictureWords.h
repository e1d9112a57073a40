#pragma once
// "loadimg" and "ldimg": a picture file painted into one of the issuing
// screen's picture layers while it runs. Both end the command (None).
//
//   loadimg;x;y;w;h;file[;layer[;mode]]   file in the skin folder
//   ldimg;x;y;w;h;path[;layer[;mode]]     a full path (drive letters mapped)
//
// x, y, w and h are design pixels. The layer is OFF, DOWN, ON, EMPTY or OUT
// (any case; anything else, and no layer field, OUT). The mode is read only
// when it is the eighth and last field; otherwise the key colour &HFF00FF.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult LoadImgCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult LdImgCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
