#pragma once
// "next", "dwnext", "prev" and "dwprev": one step on whatever plays. On the
// launcher screen "next" and "prev" step through the programs started from
// it ("dwnext" and "dwprev" never do); the built-in video moves by 2 % of
// its length (5 s to 60 s); the SMS detail screens show the neighbouring
// message; the radio and the receivers tune; a held button winds the song;
// otherwise the player steps a song and the play list follows it.
#include "command/WordTable.h"

namespace dw {

void RegisterStepWords(WordTable& words);

// The built-in video's step in seconds for a movie of that length: 2 % of
// it, whole, at least 5 and at most 60.
double VideoStepSeconds(double length);

}  // namespace dw
