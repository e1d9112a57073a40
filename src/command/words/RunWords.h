#pragma once
// "run", "runq", "runw" and "runqw": start a program named by a skin,
// a key or another program, and embed its window in the issuing screen.
//   run;[!]program[|arguments][;window[;text to speak]]
// "!" hides the issuing screen while the program starts. A window that is
// there already means the program runs: it is not started again. "runw"
// waits for the program's end, "runqw" too when no window is named. The
// issuing screen takes no input meanwhile and is enabled and shown again at
// the end in every case. The result is always None.
#include <string>
#include <string_view>
#include <vector>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

struct ProgramLine;

StageResult RunCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// Logs "Shell: " & shown, then starts line; with wait, returns once the
// program has ended. A program that cannot start is followed by one
// "ERROR: Shell: " line saying why (missing, a folder, not executable).
// The child's pid, or -1 when it did not start.
int StartLogged(const std::string& shown, const ProgramLine& line, bool wait);

}  // namespace dw
