#include "extensions/PluginManagerCommand.h"

namespace dw {

// Switching plug-ins and listing them wait for the plug-in manager's table of
// loaded plug-ins.
void plgmgr_Command(const std::string&, ScreenHandle) {}

}  // namespace dw
