/*
 * Fills two word tables for audio: verbs are bound one by one to their handlers, while the
 * one-word commands come from the volume, equaliser and transport registrars.
 */
#include "playback/AudioCommands.h"

#include "playback/EqualizerWords.h"
#include "playback/source/SetSource.h"
#include "playback/SpeechCommands.h"
#include "playback/mixer/PresetCommand.h"
#include "playback/mixer/VolumeCommands.h"
#include "playback/mixer/VolumeWords.h"
#include "playback/transport/SeekCommands.h"
#include "playback/transport/TransportWords.h"

namespace dw {

void RegisterAudioVerbs(WordTable& verbs) {
  verbs.Add("preset", PresetCommand);
  verbs.Add("say", SayCommand);
  verbs.Add("talk", TalkCommand);
  verbs.Add("setbalance", SetBalanceCommand);
  verbs.Add("setvol", SetVolCommand);
  verbs.Add("setvolume", SetVolumeCommand);
  // Both step verbs share one handler, so the binding carries no direction; the handler must tell
  // up from down by itself.
  verbs.Add("vol+", VolumeStepCommand);
  verbs.Add("vol-", VolumeStepCommand);
  verbs.Add("mute", MuteLineCommand);
  verbs.Add("setsource", SetSourceCommand);
  RegisterSeekCommands(verbs);
}

void RegisterAudioWords(WordTable& words) {
  RegisterVolumeWords(words);
  RegisterEqualizerWords(words);
  RegisterTransportWords(words);
}

}  // namespace dw
