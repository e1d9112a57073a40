#include "extensions/PluginManager.h"

namespace dw {

// Listing the plug-ins is not built yet.
void plgmgr_ListPlugins(frmSkin& /*screen*/) {}

// The plug-in manager's information comes with the plug-in manager: no
// plug-in is known yet.
std::string plgmgr_GetInfo(const std::string& /*text*/) { return {}; }

}  // namespace dw
