#pragma once
// The ";" verbs of the lists: "setlist" selects a row of the focused list by
// its number from 1, "dlformat" rewords the browser list, "searchfiles"
// fills it with the files that match a text and "weburl" opens an address
// in the web browser. Each leaves the result at None; a missing field or a
// failing step does nothing, and nothing is logged.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult SetListCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult DlFormatCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult SearchFilesCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult WebUrlCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
