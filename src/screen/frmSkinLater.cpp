// Members that other parts of the system already call and whose behaviour
// comes with later work. Each does nothing, or gives the neutral answer.
#include "screen/frmSkin.h"

namespace dw {

// The jog wheel's presses are not handled yet.
void frmSkin::TW_Click(int /*Index*/) {}
// Commands from Flash movies are not handled yet.
void frmSkin::SF_FlashCommand(int /*Index*/, std::string& /*CommandName*/, std::string& /*Parameter*/) {}

}  // namespace dw
