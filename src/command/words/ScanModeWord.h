#pragma once
// "scanmode": the track scan on or off. While it is on the screen heartbeat
// runs "next" every `scansecs` seconds, the first about a second after the
// word, and the player repeats its list so the scan never runs dry; off
// gives the player back the repeat the user chose (`audiorepeat`).
#include "command/WordTable.h"

namespace dw {

void RegisterScanModeWord(WordTable& ownWords);

}  // namespace dw
