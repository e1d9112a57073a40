#pragma once
// The radio's words of the dispatcher's word stage, and the hooks the radio
// puts into the shutdown and the screen heartbeat.
#include "command/WordTable.h"

namespace dw {

// "radioreset": when the radio is the active source, stop it and start it
// again.
void RegisterRadioWords(WordTable& words);
// The shutdown's and hibernation's StopRadio, the heartbeat's HideRadioWindow.
void InstallRadio();

}  // namespace dw
