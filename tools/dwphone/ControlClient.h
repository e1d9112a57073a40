#pragma once
// "dwphone --ring NUMBER" and the other control options: hands one command
// to the running simulated phone and says what came of it. Exit status 0
// done, 1 no simulated phone running (or none answered; said before the
// arguments are looked at), 2 refused (an option without its arguments, a
// command that is none, or one the phone cannot do now, with the reason on
// stderr). Neither numbers nor texts are ever written to stderr.
#include <optional>

#include "ControlCommand.h"

namespace dwphone {

// command is empty for a control option given with the wrong arguments.
int SendControlCommand(const std::optional<ControlCommand>& command);

}  // namespace dwphone
