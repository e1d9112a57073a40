#include "playback/mixer/VolumeWords.h"

#include "playback/mixer/Mixer.h"
#include "playback/mixer/SpeedMute.h"
#include "playback/mixer/VolumeArgsWords.h"
#include "playback/mixer/VolumeStep.h"
#include "shell/App.h"
#include "shell/Step.h"

namespace dw {
namespace {

// The video screen's controls brought up (its windows found again) and its
// idle counter back to 0, so they stay up a while longer.
void TouchVideoControls() {
  VideoForm& video = app().screen.frmMP;
  Step("Exec", [&] { video.SetHandles(); });
  video.SC = 0;
}

// The volume shows on the video screen's controls: they are brought up and
// kept up a while longer.
StageResult AfterVolumeWord(const ScreenHandle& screen) {
  if (app().touchlist.VideoIsActive) TouchVideoControls();
  RefreshIssuingScreen(screen);
  return StageResult::Done;
}

StageResult VolumeUpWord(std::string&, ScreenHandle Screen, bool&) {
  Step("Exec", [] { VolumeStep(app().shell.mastervolmap, false); });
  return AfterVolumeWord(Screen);
}

StageResult VolumeDownWord(std::string&, ScreenHandle Screen, bool&) {
  Step("Exec", [] { VolumeStep(app().shell.mastervolmap, true); });
  return AfterVolumeWord(Screen);
}

StageResult MasterMuteWord(std::string&, ScreenHandle Screen, bool&) {
  Step("Exec", [] { ReadMixer(); });
  Step("Exec", [] { ApplySpeedMute(app().shell.mastervolmap); });
  return AfterVolumeWord(Screen);
}

}  // namespace

void RegisterVolumeWords(WordTable& words) {
  words.Add("vol+", VolumeUpWord);
  words.Add("vol-", VolumeDownWord);
  words.Add("mute", MasterMuteWord);
  words.Add("mastermute", MasterMuteWord);
}

}  // namespace dw
