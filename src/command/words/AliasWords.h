#pragma once
// The short words of the one-word stage that stand for longer commands:
// "audio" is the audio player's "load;", "gps" whatever `gpsmode` asks for,
// "kp7" the typed digit 7. Each rewrites the command text and leaves it to
// the later stages (or runs the stage again), so the word itself does no
// work beyond the few checks and settings its rewrite depends on.
#include "command/WordTable.h"

namespace dw {

// Registers every alias, the plain ones ("main" among them) and the
// computed ones ("lastscr", "dvd", "list", "gps", "mapmonkey",
// "destinator", "external", "next", "dwnext", "prev", "dwprev", "kp0" to
// "kp9").
void RegisterAliasWords(WordTable& simpleWords);

}  // namespace dw
