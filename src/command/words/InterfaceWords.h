#pragma once
// The interface words: the controls of the issuing screen hidden over the
// picture behind them and shown again ("hidecontrols", "showcontrols"), the
// debug log switched on and off for this run ("debugon", "debugoff"), and
// the Map Monkey window placed in the issuing screen or taken out of it
// ("mmembed", "mmdetach"). Each ends at once and refreshes nothing.
#include "command/WordTable.h"

namespace dw {

void RegisterInterfaceWords(WordTable& words);

}  // namespace dw
