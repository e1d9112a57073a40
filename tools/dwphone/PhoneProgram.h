#pragma once
// The simulated phone program: takes the link's connection on listener
// (a newer connection replaces an older one), hands its messages to the
// simulated phone, sends what the phone reports, and serves the control
// socket, until the link says "Quit" or a stop signal comes.
#include "MessageLog.h"

namespace dwphone {

int RunPhoneProgram(int listener, MessageLog& log);

}  // namespace dwphone
