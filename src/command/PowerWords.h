#pragma once
// The words that end, restart or hide the program: "reboot", "poweroff",
// "reloaddw" and "minimize" (the dispatcher's own words) and "quit" (the
// one-word stage).
#include "command/WordTable.h"

namespace dw {

void RegisterPowerWords(WordTable& ownWords);
void RegisterQuitWord(WordTable& simpleWords);

}  // namespace dw
