// Members that other parts of the system already call and whose behaviour
// comes with later work. Each does nothing, or gives the neutral answer.
#include "screen/frmSkin.h"

namespace dw {

// Key handling and the key table are not built yet.
void frmSkin::Form_KeyDown(int& /*KeyCode*/, int /*Shift*/) {}
// Typed characters are not handled yet.
void frmSkin::Form_KeyPress(int& /*KeyAscii*/) {}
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

}  // namespace dw
