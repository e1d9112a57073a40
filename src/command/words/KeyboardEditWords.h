#pragma once
// The keyboard's editing keys, words of the dispatcher's own stage; each
// changes text box 0 of its screen only while that box is shown, counts
// characters, and ends Done so the keyboard stays:
//   "backspace"  removes the character before the caret;
//   "left", "right"  move the caret one character;
//   "cleartext"  empties the box;
//   "lefttoright", "righttoleft"  switch the reading direction, each use the
//                other way whichever word is used (Ctrl + right Shift, then
//                Ctrl + left Shift). With an outside program on the screen
//                the keys go to that program; else to the box itself.
// While the keyboard types into an outside program ("apposk"), backspace
// and the caret keys go to that program as keys too, box or not.
#include "command/WordTable.h"

namespace dw {

void RegisterKeyboardEditWords(WordTable& ownWords);

}  // namespace dw
