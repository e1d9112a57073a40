#pragma once
// "up" and "down": on the video screen they step the video player (the
// outside player by its Page Up and Page Down keys, the built-in one to the
// previous or next movie); elsewhere they move the focused list's selection
// one row, and in the list move mode they first move the selected play-list
// entry (and, for the radio, its preset) with it.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult UpWord(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult DownWord(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
