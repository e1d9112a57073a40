#pragma once
// The player words as the active source reads them, before the player's own
// words run:
//   "play", "audioplay"  "play"; with the radio the preset mode; with XM or
//                        Sirius the channel selected in the play list is
//                        tuned, or the scan mode starts without a play list;
//   "stop"               the radio's scan; with XM or Sirius the master mute;
//   "nexttrack", "prevtrack"  the video list steps ("down", "up") while video
//                        is the source, else the player steps its playlist;
//   "prev2"              "prev" in a track's first five seconds and when
//                        repeated, else back to the start of the track.
// A player call that fails ends the word as not taken.
#include "command/WordTable.h"

namespace dw {

void RegisterPlayerContextWords(WordTable& simpleWords);

}  // namespace dw
