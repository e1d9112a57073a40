#pragma once
// Puts the audio side's commands in the dispatcher's tables: the verbs of
// the ";" commands that drive presets, volume, balance, mute, speech, seeks
// and sounds, and the one-word volume, mute, equaliser and player words.
#include "command/WordTable.h"

namespace dw {

// Takes the place of the verbs' stand-ins in the ";" command table.
void RegisterAudioArgsWords(WordTable& verbs);
// Adds the one-word commands to the dispatcher's own words.
void RegisterAudioWords(WordTable& words);

}  // namespace dw
