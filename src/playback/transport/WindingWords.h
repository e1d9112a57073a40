#pragma once
// Winding: "ffwd" and "frwd" seek one step; "startffwd" and "startfrwd" hold
// that seek on the issuing screen's button repeat, as a held button does,
// and note when they began; the stop words end the repeat, and their "2"
// forms turn a short press into a song step: "stopffwd2" under 2 s queues
// "dwnext", "stopfrwd2" over 0.3 s and under 2 s queues "dwprev".
#include "command/WordTable.h"

namespace dw {

void RegisterWindingWords(WordTable& words);

}  // namespace dw
