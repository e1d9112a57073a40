#pragma once
// Puts the play list commands in the dispatcher's tables: the one-word
// editing commands ("add1", "minus1", "clearlist", "reloadlist",
// "reloadlistex") among the dispatcher's own words, each ending the command
// (Done), and the ";" verbs ("add1", "loadlist", "savelist", "addtolist",
// "plformat", "skipto", "skiptodesc") in place of their stand-ins, each
// answering None. All act on the issuing screen and log nothing of their own.
#include "command/WordTable.h"

namespace dw {

void RegisterPlaylistWords(WordTable& words);
void RegisterPlaylistArgsWords(WordTable& verbs);

}  // namespace dw
