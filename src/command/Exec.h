#pragma once
// Exec: the one entry of the command language. Buttons, keys, lists, the
// heartbeat, other programs and the start-up hand it a wrapped command text
// (normally in double quotes; the dispatcher's own nested texts in "-")
// with the screen that issued it.
//
// While a call runs, every other call only queues its text; the running
// call works through its own text and then the whole queue before it
// returns. Handlers therefore never call Exec for follow-up work: they
// rewrite the text and answer a StageResult, or queue a wrapped text.
#include <string>

#include "shell/ScreenHandle.h"

namespace dw {

// Runs Command for Screen. Repeat is the held-button flag: stages may set
// it, and it is False again for each text taken from the queue. An empty
// Command only runs the queue.
void Exec(std::string Command, ScreenHandle Screen, bool& Repeat);
// The same with the repeat flag False (its final value is not wanted).
void Exec(std::string Command, ScreenHandle Screen);

}  // namespace dw
