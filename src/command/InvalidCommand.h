#pragma once
// The end of the dispatcher's chain: typed characters and texts that no
// handler took.
#include <string>
#include <string_view>

#include "shell/ScreenHandle.h"

namespace dw {

// One character is typed: on the dialling screen a dialling key goes to the
// phone and nothing more happens; elsewhere it is inserted at the caret of
// the screen's first text box (when shown) and, for an embedded program,
// sent to it as a keystroke. Then any text not exempt is reported: spoken,
// kept in "commandinvalid", announced by "ONCOMMANDINVALID" next in the
// queue and logged as "Command not executed: ".
void EndOfChainCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// Texts beginning "ON" and the pieces of "IDLEEND, TIMER, ONLINE, OFFLINE,
// SLIDER" (exact case) are never reported.
bool ExemptFromReport(std::string_view text);

}  // namespace dw
