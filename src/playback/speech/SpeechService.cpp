#include "playback/speech/SpeechService.h"

#include <optional>

#include "playback/player/PlayerCalls.h"
#include "playback/source/SourceVolume.h"
#include "playback/speech/TextSpeaker.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {
namespace {

constexpr const char* kSpeechServiceStep = "SpeakText";

TextSpeaker* Voice() { return dynamic_cast<TextSpeaker*>(app().startup.SpeechVoice.get()); }

void SpeakNow(const std::string& text) {
  TextSpeaker* voice = Voice();
  if (!voice) return;
  // The newer engine is asked not to hold the program while it speaks.
  Step(kSpeechServiceStep, [&] { voice->Speak(text, app().shell.sapi5 ? 1 : 0); });
}

// Lowers the active source to mapvol percent and keeps the volume read as
// the return's target, once per return.
void LowerForAnnouncement() {
  int32_t& target = app().player.FadeTargetVolume;
  const int16_t mapvol = app().shell.mapvol;
  if (target != 0 || mapvol < 0) return;
  const int32_t volume = GetActiveSourceVolume(false);
  if (const std::optional<int32_t> lowered = num::ToInt32(static_cast<double>(volume) * mapvol / 100.0))
    SetActiveSourceVolume(*lowered, false);
  target = volume;
}

bool SomethingPlays() {
  const RadioState& radio = app().radio;
  if (radio.RadioIsActive || radio.XMIsActive || radio.SRIsActive) return true;
  bool playing = false;
  // A player that cannot say counts as silent.
  Step(kSpeechServiceStep, [&] { playing = RequiredPlayer().Status() == "PLAYING"; });
  if (playing) return true;
  return app().touchlist.VideoIsActive && app().screen.frmMP.Status == "PLAY";
}

}  // namespace

void SpeakTextByVoice(const std::string& text, bool duck) {
  if (!app().shell.voice) return;
  if (duck) Step(kSpeechServiceStep, LowerForAnnouncement);
  else if (SomethingPlays()) return;
  SpeakNow(text);
}

bool SpeechWaitUntilDone(int ms) {
  TextSpeaker* voice = Voice();
  return !voice || voice->WaitUntilDone(ms);
}

bool SpeechSpeaking() {
  TextSpeaker* voice = Voice();
  return voice && voice->Speaking();
}

void InstallSpeech() {
  app().command.Hooks.SpeakText = SpeakTextByVoice;
  PlaybackLink& playback = app().screen.Services.playback;
  playback.SpeechWaitUntilDone = SpeechWaitUntilDone;
  playback.SpeechSpeaking = SpeechSpeaking;
}

}  // namespace dw
