#pragma once
// The words that open the keyboard or the confirmation screen for a purpose:
// they note the purpose in OSKTarget (the keyboard's "enter" acts on it) and
// become the menu command that opens the screen:
//   "tune", "preset"  the number keyboard;
//   "xmadd1"          the favourites lists while none is chosen, else the
//                     number keyboard ("sradd1" the same for Sirius);
//   "deletefile"      the confirmation screen.
#include "command/WordTable.h"

namespace dw {

void RegisterPurposeWords(WordTable& simpleWords);

}  // namespace dw
