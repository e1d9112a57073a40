#pragma once
// The player's visualisation shown in the issuing screen: "visu" switches it
// on and off (its window named by "visuname"), "nextavs" and "prevavs" step
// its presets, "fullavs" makes it fill the display. The player here has no
// visualisation: StartVis and StopVis do nothing and no window is found, so
// only the screen's own state changes.
#include "command/WordTable.h"

namespace dw {

void RegisterVisualisationWords(WordTable& words);

}  // namespace dw
