#pragma once
// What the plug-in manager does for the screens.
namespace dw {

class frmSkin;

// Fills the screen's browser list with the loaded plug-ins and sets the
// variable of the selected plug-in's name.
void plgmgr_ListPlugins(frmSkin& screen);

}  // namespace dw
