#pragma once
// "setpath;folder": the issuing screen's browser list shows that folder
// ("\" and drive letters allowed, found without regard to case), centred;
// its Flash movie gets the rows as "CUSTOMDL". A folder that does not exist,
// or a screen without a browser list, changes nothing. Result None.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult SetPathCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
