#pragma once
// The player's switches and the words around the song: "shuffle/repeat"
// (repeat, shuffle, both, neither), "shuffle", "repeat", "shufflevideo";
// "saveresume"; "recall" (the song or channel before); "setnext" (the play
// list's highlight plays at the next song change); the player program
// itself ("closewinamp", "startwinamp", "cuenext", "cueprev"); and "zoom",
// the video picture's zoom or the TV program's full screen. The switches
// change in memory only: resume.ini keeps them when it is written.
#include "command/WordTable.h"

namespace dw {

void RegisterPlayerSwitchWords(WordTable& words);

}  // namespace dw
