#pragma once
// The dispatcher's own words: the last handler stage, for texts without
// ";" that the one-word stage did not finish.
#include "command/WordTable.h"

namespace dw {

// Adds the words whose handlers exist so far to the own-word table.
void RegisterDispatcherWords(WordTable& words);

}  // namespace dw
