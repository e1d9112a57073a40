#pragma once
// The words that sleep, end, restart or hide the program: "hibernate",
// "standby", "reboot", "poweroff", "reloaddw" and "minimize" (the
// dispatcher's own words) and "quit" (the one-word stage).
#include "command/WordTable.h"

namespace dw {

void RegisterPowerWords(WordTable& ownWords);
void RegisterQuitWord(WordTable& simpleWords);

}  // namespace dw
