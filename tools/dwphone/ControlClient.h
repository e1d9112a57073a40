#pragma once
// "dwphone --ring NUMBER" and the other control options: hands one command
// to the running simulated phone and says what came of it. Exit status 0
// done, 1 no simulated phone running (or none answered), 2 refused (a
// command that is none, or one the phone cannot do now, with the reason
// on stderr). Neither numbers nor texts are ever written to stderr.
#include "ControlCommand.h"

namespace dwphone {

int SendControlCommand(const ControlCommand& command);

}  // namespace dwphone
