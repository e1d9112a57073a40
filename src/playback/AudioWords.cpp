/*
 * Hands the audio commands to the dispatcher through two tables, keeping no state of its own:
 * handlers are bound to verbs in the first, and three registrars add their own words to the
 * second.
 */
#include "playback/AudioWords.h"

#include "playback/EqualizerWords.h"
#include "playback/source/SetSource.h"
#include "playback/SpeechWords.h"
#include "playback/mixer/PresetCommand.h"
#include "playback/mixer/VolumeArgsWords.h"
#include "playback/mixer/VolumeWords.h"
#include "playback/transport/SeekWords.h"
#include "playback/transport/TransportWords.h"

namespace dw {

void RegisterAudioArgsWords(WordTable& verbs) {
  verbs.Add("preset", PresetCommand);
  verbs.Add("say", SayCommand);
  verbs.Add("talk", TalkCommand);
  verbs.Add("setbalance", SetBalanceCommand);
  verbs.Add("setvol", SetVolCommand);
  verbs.Add("setvolume", SetVolumeCommand);
  verbs.Add("vol+", VolumeStepCommand);
  verbs.Add("vol-", VolumeStepCommand);
  verbs.Add("mute", MuteLineCommand);
  verbs.Add("setsource", SetSourceCommand);
  // Seek verbs are not listed here: their registrar adds them to this same table.
  RegisterSeekArgsWords(verbs);
}

void RegisterAudioWords(WordTable& words) {
  RegisterVolumeWords(words);
  RegisterEqualizerWords(words);
  RegisterTransportWords(words);
}

}  // namespace dw
