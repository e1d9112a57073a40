#pragma once
// "skipletter" and "prevletter": the focused list's selection goes to the
// first row of the next or the previous initial. A character's code is its
// Unicode code point. Without a focused list, or with a selected row that
// has no initial, both take nothing and the word goes on as invalid.
#include "command/WordTable.h"

namespace dw {

void RegisterLetterStepWords(WordTable& simpleWords);

}  // namespace dw
