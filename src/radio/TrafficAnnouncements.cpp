// The switch to the radio for a traffic announcement and back.
#include "radio/TrafficAnnouncements.h"

#include <memory>
#include <optional>
#include <string>

#include "command/Exec.h"
#include "platform/system/FileRenaming.h"
#include "playback/Resume.h"
#include "playback/mixer/AudioPreset.h"
#include "playback/mixer/PresetCommand.h"
#include "playback/source/ActiveSource.h"
#include "playback/source/LineInHandOver.h"
#include "radio/RadioTuner.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr std::string_view kTrafficStep = "CheckTrafficAnnouncement";
// An announcement must last 20 ticks (about two seconds) to be switched to.
constexpr int16_t kTrafficDelayTicks = 20;
constexpr std::string_view kTrafficPresetTmp = "TA_TMP";
// The active source id of the music.
constexpr int32_t kTrafficAudioSource = 5;

// The screen shown when the announcement brought the radio up, shown again
// when it ends; "" when none is to come back. One announcement is handled
// at a time, so one is kept.
std::string& ScreenBeforeTraffic() {
  static std::string screen;
  return screen;
}

std::string TrafficCurrentScreen() { return text::ToLower(app().screen.CurScreen); }

bool OnPhoneCallScreen() {
  const std::string screen = TrafficCurrentScreen();
  return screen == "call_out.skin" || screen == "call_in.skin";
}

// A nested command of the dispatcher, on the current screen.
void RunTrafficCommand(const std::string& command) {
  Step(kTrafficStep, [&] { Exec("-" + command + "-", CurrentScreenHandle()); });
}

// The current screen's own close, left out when another screen is shown by
// the time it runs.
void CloseTrafficScreen() { Step(kTrafficStep, [] { ExecOnlyOn("-EXIT-", CurrentScreenHandle()); }); }

// What plays is stopped and remembered: the player's place in resume.ini,
// a satellite receiver handed back.
void InterruptSource() {
  RadioState& r = app().radio;
  RadioRDSState& s = r.RDSState;
  const std::shared_ptr<PlayerAdapter> player = app().player.Player;
  // A player that cannot say is left alone.
  std::string status = "STOPPED";
  if (player) Step(kTrafficStep, [&] { status = player->Status(); });
  const bool playing = status != "STOPPED";
  if (!playing && !s.ResumeMusic && !r.XMIsActive && !r.SRIsActive) return;
  if (playing) {
    Step(kTrafficStep, [] { SaveResume(false, false); });
    Step(kTrafficStep, [&] { player->StopTrack(); });
    // The music is no longer the source: the change to the radio screen
    // keeps the place just saved instead of saving the stopped player's.
    if (app().player.activesourceid == kTrafficAudioSource) app().player.activesourceid = 0;
  }
  SourceHooks& sources = app().player.Sources;
  if (r.SRIsActive) Step(kTrafficStep, [&] { sources.SRInActive(); });
  if (r.XMIsActive) Step(kTrafficStep, [&] { sources.XMInActive(); });
  s.ResumeMusic = true;
}

// The mixer as it is now is kept aside and the "TA" preset's mixer part
// applied; without a "TA" preset the mixer stays as it is.
void ApplyTrafficPreset() {
  RadioState& r = app().radio;
  if (!r.TAPresetTmp.empty() || r.TAPreset.empty()) return;
  r.TAPresetTmp = kTrafficPresetTmp;
  if (const std::optional<std::string> path = PresetFilePath(r.TAPresetTmp))
    Step(kTrafficStep, [&] { SaveAudioPreset(*path); });
  RunTrafficCommand("preset;" + r.TAPreset + ";mixer");
}

void SwitchToAnnouncement() {
  RadioState& r = app().radio;
  RadioRDSState& s = r.RDSState;
  if (s.TADelay < kTrafficDelayTicks) {
    ++s.TADelay;
    return;
  }
  s.TADelay = 0;
  if (OnPhoneCallScreen()) return;
  WriteDebugLog("CheckTrafficAnnouncement: a traffic announcement: the radio is shown");
  s.SavedWasRadio = app().startup.WasRadio;
  ScreenBeforeTraffic() = app().screen.CurScreen;
  InterruptSource();
  if (app().touchlist.VideoIsActive && TrafficCurrentScreen() != "video_player.skin") CloseTrafficScreen();
  ApplyTrafficPreset();
  RunTrafficCommand("RADIO");
  s.TASwitched = true;
}

// The radio still plays after its screens were left: back to the
// background, muted and still powered, and the play list given back.
void SendRadioToTheBackground() {
  RadioState& r = app().radio;
  if (!r.RadioMuted) Step(kTrafficStep, [&r] { r.Hooks.RadioToggleMute(); });
  Step(kTrafficStep, [] { SetRadioLineMute(true); });
  // What was learned into the presets is kept before the list is given up.
  if (!r.LocalMode) Step(kTrafficStep, [&r] { r.Hooks.SavePresets(""); });
  r.RadioIsActive = false;
  if (app().shell.uselineinplugin) Step(kTrafficStep, [] { HandPlayerBackFromLineIn(); });
  PlayerState& player = app().player;
  player.PlaylistPaths.assign(1, "");
  player.PlaylistTitles.assign(1, "");
  player.PlaylistStale = true;
}

// The mixer as it was before the announcement, and the file that kept it
// removed.
void RestoreMixerAfterTraffic() {
  RadioState& r = app().radio;
  if (r.TAPresetTmp.empty() || r.TAPreset.empty()) return;
  RunTrafficCommand("preset;" + r.TAPresetTmp + ";mixer");
  if (const std::optional<std::string> path = PresetFilePath(r.TAPresetTmp); path && paths::Resolve(*path))
    if (!platform::DeleteFileOrLink(*path))
      WriteDebugLog("WARNING! CheckTrafficAnnouncement: " + *path + " could not be removed");
  r.TAPresetTmp.clear();
}

void ResumeInterruptedSource() {
  RadioRDSState& s = app().radio.RDSState;
  if (!s.ResumeMusic) return;
  int16_t& resumemusic = app().shell.resumemusic;
  const int16_t kept = resumemusic;
  resumemusic = 2;
  Step(kTrafficStep, [] { CheckResume(); });
  resumemusic = kept;
  s.ResumeMusic = false;
}

// The screen the announcement took the driver from, when the radio's own
// screens are still what shows: the driver did not go elsewhere meanwhile.
// The main menu the radio screen was left for is then passed on the way.
void ShowScreenBeforeTraffic(bool leftTheRadio) {
  std::string& before = ScreenBeforeTraffic();
  const std::string screen = text::ToLower(before);
  before.clear();
  if (!leftTheRadio || screen.empty() || OnPhoneCallScreen()) return;
  if (screen == "menu.skin" || screen == TrafficCurrentScreen()) return;
  RunTrafficCommand("load;" + screen);
}

void LeaveAnnouncement() {
  RadioState& r = app().radio;
  RadioRDSState& s = r.RDSState;
  WriteDebugLog("CheckTrafficAnnouncement: the announcement is over: back to what played");
  s.TASwitched = false;
  bool leftTheRadio = false;
  for (const char* radioScreen : {"radio_menu_function.skin", "radio_player.skin"}) {
    if (TrafficCurrentScreen() != radioScreen) continue;
    CloseTrafficScreen();
    leftTheRadio = true;
  }
  if (r.RadioIsActive) SendRadioToTheBackground();
  RestoreMixerAfterTraffic();
  app().startup.WasRadio = s.SavedWasRadio;
  ShowScreenBeforeTraffic(leftTheRadio);
  ResumeInterruptedSource();
  // The radio's flags are down again: the source is what plays now, not
  // the radio the last screen change found.
  Step(kTrafficStep, [] { UpdateActiveSource(); });
}

}  // namespace

void CheckTrafficAnnouncement() {
  RadioState& r = app().radio;
  RadioRDSState& s = r.RDSState;
  const bool onAir = app().startup.RDSTA && r.RDSTAOn && r.RDSTP;
  if (onAir && !r.RadioIsActive) {
    SwitchToAnnouncement();
    return;
  }
  if (onAir || !s.TASwitched) {
    s.TADelay = 0;
    return;
  }
  // Over, or "ta" was switched off during it; a call screen holds the return.
  if (OnPhoneCallScreen()) return;
  LeaveAnnouncement();
}

}  // namespace dw
