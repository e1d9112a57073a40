#pragma once
// "setind;code;on": switches a custom indicator ("!fan", "customheat") on
// or off, then the issuing screen draws its indicators again. Ends the
// command (None).
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// Field 2 "on" in any case, or no field 2, switches the code on; any other
// text switches it off. Codes compare without regard to case.
StageResult SetIndCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
