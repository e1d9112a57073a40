#pragma once
// The state words of the keyboard and the lists, all done at once:
//   "move"               the list move mode on or off ("up" and "down" then
//                        move the selected play list entry); on the radio
//                        menu's function screen the menu closes as well;
//   "shift"              the next typed character in upper case, or not;
//   "shiftlock", "caps"  caps lock on or off.
#include "command/WordTable.h"

namespace dw {

void RegisterKeyboardStateWords(WordTable& simpleWords);

}  // namespace dw
