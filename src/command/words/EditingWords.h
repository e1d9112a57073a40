#pragma once
// The editing words, whose meaning depends on the issuing screen:
//   "add", "modify", "delete", "scan"  on the radio presets' function menu
//        close the menu and then run the preset word ("addpreset",
//        "editpreset", "delpreset", "searchpresets") from the queue;
//   "add"     on the route list opens the GPS location screen; on the call,
//             contact and number screens offers the number for a contact;
//   "modify"  on the contact details opens the keyboard that fits the text
//             box last focused; on an outgoing SMS the text keyboard;
//   "delete"  on the keyboards removes the character after the caret; on a
//             phone book or SMS list asks for confirmation;
//   "save"    on the contact and SMS details stores what they show.
// Elsewhere each stays as it is for the later stages.
#include "command/WordTable.h"

namespace dw {

void RegisterEditingWords(WordTable& simpleWords);

}  // namespace dw
