#include "playback/source/SetSource.h"

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "command/CommandFields.h"
#include "command/words/ItemCommandArgs.h"
#include "playback/source/ActiveSource.h"
#include "playback/Resume.h"
#include "playback/source/SourceVolume.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {

namespace {

constexpr const char* kSetSourceStep = "SetSource";
constexpr int32_t kAudioSource = 5;

// The switch is ignored on the screens of the other sources. The test is
// a plain substring test, so an empty screen name is in every list.
bool OnScreenOf(std::string_view screens) { return screens.find(app().screen.CurScreen) != std::string_view::npos; }

// A pending fade is ended at its target: the source being left gets its
// volume back.
void EndFade() {
  int32_t& target = app().player.FadeTargetVolume;
  if (target == 0) return;
  SetActiveSourceVolume(target, true);
  target = 0;
}

// The music stops for a radio source. Its place is remembered only when
// the music was the source; otherwise the remembered place stays.
void SetPlayerAside() {
  Step(kSetSourceStep, [] { SaveResume(app().player.activesourceid != kAudioSource, false); });
  Step(kSetSourceStep, [] {
    if (auto& player = app().player.Player) player->StopTrack();
  });
  EndFade();
}

using SourceFlag = bool RadioState::*;
struct Stop {
  SourceFlag on;
  std::function<void()> stop;
};

// A radio source's switch: the other radio sources that are on are
// stopped in order; the music is set aside unless this source is on
// already; then the source starts (again, when it was on).
bool SwitchTo(std::string_view otherScreens, std::initializer_list<Stop> others, SourceFlag self,
              const std::function<void()>& start) {
  if (OnScreenOf(otherScreens)) return false;
  for (const Stop& other : others)
    if (app().radio.*other.on) StepCall(kSetSourceStep, other.stop);
  if (!(app().radio.*self)) SetPlayerAside();
  StepCall(kSetSourceStep, start);
  return true;
}

void StopTheRadio() { app().player.Sources.StopRadio(false); }

bool ToRadio() {
  const SourceHooks& h = app().player.Sources;
  return SwitchTo("audio_player.skin,audio_browser.skin,rm_media.skin,sirius.skin,xm.skin",
                  {{&RadioState::XMIsActive, h.XMInActive}, {&RadioState::SRIsActive, h.SRInActive}},
                  &RadioState::RadioIsActive, [] { app().player.Sources.StartRadio(false); });
}

bool ToXM() {
  const SourceHooks& h = app().player.Sources;
  return SwitchTo("audio_player.skin,audio_browser.skin,rm_media.skin,radio_player.skin,sirius.skin",
                  {{&RadioState::RadioIsActive, StopTheRadio}, {&RadioState::SRIsActive, h.SRInActive}},
                  &RadioState::XMIsActive, h.XMActive);
}

bool ToSirius() {
  const SourceHooks& h = app().player.Sources;
  return SwitchTo("audio_player.skin,audio_browser.skin,rm_media.skin,radio_player.skin,xm.skin",
                  {{&RadioState::RadioIsActive, StopTheRadio}, {&RadioState::XMIsActive, h.XMInActive}},
                  &RadioState::SRIsActive, h.SRActive);
}

bool ToAudio() {
  if (OnScreenOf("radio_player.skin,sirius.skin,xm.skin")) return false;
  const SourceHooks& h = app().player.Sources;
  if (app().radio.RadioIsActive) Step(kSetSourceStep, StopTheRadio);
  if (app().radio.XMIsActive) StepCall(kSetSourceStep, h.XMInActive);
  if (app().radio.SRIsActive) StepCall(kSetSourceStep, h.SRInActive);
  // The radio's volume, held for a fade, is given back before the music
  // takes over.
  if (app().startup.WasRadio != 0) EndFade();
  app().startup.WasRadio = 0;
  if (app().shell.resumemusic > 1) StepCall(kSetSourceStep, app().startup.Hooks.CheckResume);
  return true;
}

void ShowCurrentScreenAgain() {
  SkinForm* screen = CurrentScreen();
  if (screen) Step(kSetSourceStep, [&] { screen->ShowForm(nullptr, true); });
}

}  // namespace

void SetSource(const std::string& name) {
  const std::string lower = text::ToLower(name);
  bool switched = true;
  if (lower == "radio") switched = ToRadio();
  else if (lower == "xm") switched = ToXM();
  else if (lower == "sirius") switched = ToSirius();
  else if (lower == "audio") switched = ToAudio();
  if (!switched) return;
  ShowCurrentScreenAgain();
  Step(kSetSourceStep, [] { UpdateActiveSource(); });
}

StageResult SetSourceCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() > 1) SetSource(f[1]);
  return StageResult::None;
}

}  // namespace dw
