#pragma once
// The words of the one-word stage whose handlers are written later: the
// map screen's words and the keyboard's. Each is known but takes nothing
// (None), so the text goes on through the later stages as before.
#include "command/WordTable.h"

namespace dw {

void RegisterSimpleWordStandIns(WordTable& simpleWords);

}  // namespace dw
