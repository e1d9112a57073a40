#include "extensions/PluginManager.h"

namespace dw {

// Listing the plug-ins is not built yet.
void plgmgr_ListPlugins(frmSkin& /*screen*/) {}

}  // namespace dw
