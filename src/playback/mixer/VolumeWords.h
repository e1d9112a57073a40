#pragma once
// The one-word volume commands on the master line ("mastervolmap"; -1 acts
// on every line): "vol+" and "vol-" step it, "mute" and "mastermute" toggle
// its mute. Each touches the video screen's controls while video is the
// active source and then refreshes the issuing screen.
#include "command/WordTable.h"

namespace dw {

void RegisterVolumeWords(WordTable& words);

}  // namespace dw
