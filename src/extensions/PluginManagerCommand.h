#pragma once
// The plug-in manager's own commands, given by "pluginmgr;".
#include <string>

#include "shell/ScreenHandle.h"

namespace dw {

// "list" fills the screen's plug-in list; "enable|" or "disable|" and a
// plug-in's name switch that plug-in on or off.
void RunPluginManagerCommand(const std::string& Text, ScreenHandle Screen);

}  // namespace dw
