#pragma once
// "wait;seconds": holds the command chain that many seconds (fractions
// count; a text without a number, 0 or less returns at once; a day at
// most). Meanwhile the issuing screen's heartbeat runs every 100 ms and
// timers, input and other programs' texts are handled; commands that arrive
// wait in the queue. The wait ends early once the issuing screen is
// unloaded or the program is asked to stop (the loop's quit request).
// Measured on the steady clock. The result is always None.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult WaitCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
