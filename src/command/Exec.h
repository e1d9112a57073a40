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

// Runs a text a screen gives for itself alone (its own close, "-EXIT-"):
// at once while Screen is shown and the dispatcher idle; queued behind a
// running command, only if Screen is still the one shown when its turn
// comes. Otherwise it is left out with one log line: a close meant for a
// call screen that ran on the main menu would end the program.
void ExecOnlyOn(std::string Command, ScreenHandle Screen);

// A text a plug-in runs ("execute", unwrapped) from inside its handling of
// a command joins that command's chain of such texts and is queued behind
// the command. Once a chain has run 100 times its next text is dropped with
// one ERROR line naming the plug-in and the text: a plug-in that runs the
// command it handles again ends there. False when no plug-in is handling a
// command: the text is then the caller's to run.
bool QueueFromPluginHandling(const std::string& Command);

}  // namespace dw
