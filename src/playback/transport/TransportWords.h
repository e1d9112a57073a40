#pragma once
// The player words, one word for every source: "play", "pause", "resume"
// and "stop" act on the source that plays, tried in a fixed order (the
// outside video player, the built-in video, XM, Sirius, the FM/AM radio,
// then the music player); each ends by refreshing the issuing screen.
#include "command/WordTable.h"

namespace dw {

// Adds every player word (these and the stepping, winding, switch and
// visualisation words) to the dispatcher's own words.
void RegisterTransportWords(WordTable& words);

}  // namespace dw
