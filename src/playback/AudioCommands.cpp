#include "playback/AudioCommands.h"

#include "playback/mixer/PresetCommand.h"

namespace dw {

void RegisterAudioVerbs(WordTable& verbs) { verbs.Add("preset", PresetCommand); }

}  // namespace dw
