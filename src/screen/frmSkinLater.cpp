// Members that other parts of the system already call and whose behaviour
// comes with later work. Each does nothing, or gives the neutral answer.
#include "screen/frmSkin.h"

namespace dw {

// Key handling and the key table are not built yet.
void frmSkin::Form_KeyDown(int& /*KeyCode*/, int /*Shift*/) {}
// Typed characters are not handled yet.
void frmSkin::Form_KeyPress(int& /*KeyAscii*/) {}
// Activating a browser list entry is not built yet.
void frmSkin::DL_DBLClick(int /*Index*/) {}
// Activating a play list entry is not built yet.
void frmSkin::PL_DBLClick(int /*Index*/) {}
// The jog wheel's presses are not handled yet.
void frmSkin::TW_Click(int /*Index*/) {}
// Commands from Flash movies are not handled yet.
void frmSkin::SF_FlashCommand(int /*Index*/, std::string& /*CommandName*/, std::string& /*Parameter*/) {}
// The focus ring is not built yet.
void frmSkin::PrevFocus() {}
// The focus ring is not built yet.
void frmSkin::NextFocus() {}
// Moving within the focused control is not built yet.
void frmSkin::CtrlUp() {}
// Moving within the focused control is not built yet.
void frmSkin::CtrlDown() {}
// Activating the focused control is not built yet.
void frmSkin::CtrlExec() {}
// Filling in the titles of the play list's visible rows is not built yet.
void frmSkin::PL_Scrolled() {}
// Selecting a browser list row (preview, wheel link, events) is not built yet.
void frmSkin::DL_Click(int /*Index*/) {}
// Filling in the titles of the browser list's visible rows is not built yet.
void frmSkin::DL_Scrolled() {}

}  // namespace dw
