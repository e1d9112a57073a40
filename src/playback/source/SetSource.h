#pragma once
// The source switch: the command "setsource;name" makes the radio, XM,
// Sirius or the player's music the source, stopping the others.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// name: "radio", "xm", "sirius" or "audio" in any case. On a screen of
// another source (and with no screen shown) nothing happens; any other
// name switches nothing. Unless nothing happened the current screen is
// shown again and the active source worked out anew.
void SetSource(const std::string& name);

// "setsource;name".
StageResult SetSourceCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
