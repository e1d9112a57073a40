#pragma once
// The words that open an on-screen keyboard for a purpose and fill its box:
//   verbs   "osktovar;name" and its twins store the purpose in OSKTarget
//           ("$name", "@name" for dw.ini, "#name" for skin.ini) and open
//           osk.skin or numosk.skin; "osktocmd" opens the keyboard for the
//           purpose the dispatcher set; "osktext;text" fills text box 0;
//   words   "apposk" .. "apposk4", "addpreset", "editpreset", "savelist",
//           "weburl", "renamefile", "xmnewlist", "srnewlist", "searchlist",
//           "searchfiles" open the keyboard for the purpose of that name;
//           "space" types a blank.
// The openers rewrite the command into "menu;..." and the dispatcher runs it.
#include <string>
#include <string_view>

#include "command/WordTable.h"

namespace dw {

// What the keyboard asks for, for a label over it: the purpose's own words
// for the keyboard words ("Name of the new list" for "xmnewlist"), the
// setting's or variable's name for a "$", "@" or "#" target; "" for one that
// names nothing a driver would know (a command, another program's keyboard).
std::string KeyboardPrompt(std::string_view target);

void RegisterKeyboardOpenArgsWords(WordTable& verbs);
void RegisterKeyboardOpenWords(WordTable& simpleWords);

}  // namespace dw
