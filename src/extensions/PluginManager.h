#pragma once
// What the plug-in manager does for the screens and the labels.
#include <string>

namespace dw {

class frmSkin;

// Fills the screen's browser list with the loaded plug-ins and sets the
// variable of the selected plug-in's name.
void plgmgr_ListPlugins(frmSkin& screen);

// The answer to a "pluginmgr|" label code ("pluginmgr|" key "|" plug-in
// name, lower-cased): the count of loaded plug-ins, a plug-in's load type,
// status or properties; "" for other keys or an unknown plug-in.
std::string plgmgr_GetInfo(const std::string& text);

}  // namespace dw
