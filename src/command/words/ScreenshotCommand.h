#pragma once
// "screenshot;name": the issuing screen's area of the display, as composed
// (its menus, the dimmer and fades included; other programs' windows are
// not ours to read), written as a 32-bit .bmp file of that name in the data
// folder, replacing one there. The name is a bare file name: one holding
// "/", "\" or "..", an empty one, the name of a folder or a file that
// cannot be written gives one log line and no file. Result None.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult ScreenshotCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
