#pragma once
// "mm;request": hands the request to the Map Monkey navigation link while
// that link is up; its answer is not used. Result None.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult MapMonkeyCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
