// Members that other parts of the system already call and whose behaviour
// comes with later work. Each does nothing, or gives the neutral answer.
#include "screen/frmSkin.h"

namespace dw {

// Key handling and the key table are not built yet.
void frmSkin::Form_KeyDown(int& /*KeyCode*/, int /*Shift*/) {}
// Typed characters are not handled yet.
void frmSkin::Form_KeyPress(int& /*KeyAscii*/) {}
// Setting a slider from the pointer position is not built yet.
void frmSkin::SetSlider(int /*Repeat*/, int /*Mode*/) {}
// Drawing the sliders is not built yet.
void frmSkin::UpdateSliders() {}
// Drawing the indicators is not built yet.
void frmSkin::UpdateIndicators() {}
// The jog wheel's presses are not handled yet.
void frmSkin::TW_Click(int /*Index*/) {}
// Commands from Flash movies are not handled yet.
void frmSkin::SF_FlashCommand(int /*Index*/, std::string& /*CommandName*/, std::string& /*Parameter*/) {}
// The focus ring is not built yet.
void frmSkin::PrevFocus() {}
// The focus ring is not built yet.
void frmSkin::NextFocus() {}
// Indicator states are not recorded yet; no indicator has one.
std::string frmSkin::GetIndState(const std::string& /*s*/) const { return {}; }
// Drawing indicator pictures is not built yet.
void frmSkin::DrawInd(const std::string& /*s*/, const std::string& /*Fname*/, bool /*force*/) {}
// Moving within the focused control is not built yet.
void frmSkin::CtrlUp() {}
// Moving within the focused control is not built yet.
void frmSkin::CtrlDown() {}
// Activating the focused control is not built yet.
void frmSkin::CtrlExec() {}

}  // namespace dw
