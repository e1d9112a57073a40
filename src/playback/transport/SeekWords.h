#pragma once
// The player's ";" commands:
//   seekto;time       to "hh:mm:ss" or "mm:ss" (the seconds read from the
//                     fourth character: "2:30" is 2 minutes)
//   seek;seconds      by that many seconds, back when negative
//   player;text       the text after the first ";" to the adapter's ExCMD
//   playsound;file    plays a sound file beside the music; returns at once
// While video is the source the two seeks move the movie, as a percentage
// of its length. Each leaves the dispatcher to go on with its queue.
#include <string>

#include "command/StageResult.h"
#include "command/WordTable.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult SeekToCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult SeekCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult PlayerCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult PlaySoundCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// Puts the four verbs in the ";" command table.
void RegisterSeekArgsWords(WordTable& verbs);

}  // namespace dw
