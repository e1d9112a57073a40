#pragma once
// "car2pc;message": the lines the car adapter program sends from the head
// unit. A "TR" line carries the head unit's track number: the same number
// plays (or mutes while a satellite source is on), a higher one steps to the
// next track, a lower one to the previous; the number is then kept as the
// track number the heartbeat sends back. A "DS" line, and every other
// non-blank line, is queued as a command of its own, so that exec-table rows
// and plug-ins can give the head unit's other messages a meaning; a "TR 001"
// right behind a "DS" line is the adapter's reset and is dropped. Nothing is
// logged: the adapter talks several times a second. The result is Done.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult Car2PCCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
