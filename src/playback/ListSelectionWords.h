#pragma once
// "select" and "select+" on the issuing screen's browser list: "select"
// plays what the selected row stands for in place of the play list (a
// folder from the chosen file, a playlist file, a library category, or on
// the video screens the video list) and leaves the list screen; "select+"
// adds it to the play list and starts nothing. Written with "!" (or from a
// held button) both stay on the screen and redraw it.
#include "command/WordTable.h"

namespace dw {

void RegisterListSelectionWords(WordTable& words);

}  // namespace dw
