#pragma once
// The dispatcher's own list words: which list has the focus ("selpl",
// "seldl", "selpb", "selcl"), moving its selection ("gotofirst",
// "gotolast", "pgup", "pgdown", "up", "down"), running the selected row
// ("plexec", "dlexec"), walking the browser list's folders ("browse",
// "flashbrowse", "back", "flashback"), the folder step of the current
// screen ("prevdir", "nextdir") and the DVD program's root menu
// ("rootmenu"). Each acts on the issuing screen, ends the command (Done),
// skips a step that fails and logs nothing.
#include "command/WordTable.h"

namespace dw {

void RegisterListNavigationWords(WordTable& words);

}  // namespace dw
