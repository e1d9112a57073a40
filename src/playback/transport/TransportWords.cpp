#include "playback/transport/TransportWords.h"

#include "playback/playlist/PlaylistCopy.h"
#include "playback/mixer/SpeedMute.h"
#include "playback/transport/PlayerSwitchWords.h"
#include "playback/transport/StepWords.h"
#include "playback/transport/TransportSources.h"
#include "playback/transport/VisualisationWords.h"
#include "playback/transport/WindingWords.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

using namespace transport;

constexpr std::string_view kTransportWordsStep = "Exec";

constexpr int kSpaceKey = 32;
constexpr int kFullStopKey = 190;

// The outside player's play and pause share the space key; the form keeps
// which of the two it is in.
void ToggleOutsidePlayer(const ScreenHandle& Screen) {
  KeyToOutsidePlayer(kSpaceKey, true);
  VideoForm& video = app().screen.frmMP;
  Step(kTransportWordsStep, [&] { video.SetHandles(); });
  video.Status = video.Status == "PLAY" ? "PAUSE" : "PLAY";
  video.SC = 0;
  ScreenToFront(Screen);
}

// The outside player from one state to the other; nothing when it is not
// in the state `from`.
void SwitchOutsidePlayer(const char* from, const char* to) {
  VideoForm& video = app().screen.frmMP;
  if (video.Status != from) return;
  KeyToOutsidePlayer(kSpaceKey, false);
  Step(kTransportWordsStep, [&] { video.SetHandles(); });
  video.Status = to;
  video.SC = 0;
}

void BuiltInVideoCall(void (MovieModule::*movieCall)()) {
  if (MovieModule* movie = app().screen.frmMP.Movie.get()) Step(kTransportWordsStep, [&] { (movie->*movieCall)(); });
  VideoControlsUsed();
}

// The music player's play: a paused song goes on; else the play list's
// highlight decides, or without a play list the word toggles.
void PlayMusic(const ScreenHandle& Screen) {
  WithPlayer([&](PlayerAdapter& p) {
    const std::string status = p.Status();
    if (status == "PAUSED") return p.Play();
    TouchList* list = PlayList(Screen);
    if (!list) return status == "PLAYING" ? p.Pause() : p.Play();
    int32_t selected = list->Value();
    if (p.GetPlaylistPos() != selected) return p.PlayItem(selected);
    status == "STOPPED" ? p.Play() : p.Pause();
  });
}

// The radio's mixer line muted (or unmuted) by its toggle when it is not
// so already.
void SetRadioLineMute(bool mute) {
  const int32_t line = app().shell.radioline;
  if (line == 0) return;
  const auto& lines = app().mixer.MixerLines;
  if (line < 0 || static_cast<size_t>(line) >= lines.size()) return;
  if ((lines[static_cast<size_t>(line)].Mute == 1) != mute) Step("Exec", [&] { ApplySpeedMute(line); });
}

StageResult PlayWord(std::string&, ScreenHandle Screen, bool&) {
  if (OutsidePlayerWindow() != 0) {
    ToggleOutsidePlayer(Screen);
  } else if (BuiltInVideo()) {
    MovieModule* movie = app().screen.frmMP.Movie.get();
    std::string status;
    if (movie) Step("Exec", [&] { status = text::ToLower(movie->getStatus()); });
    BuiltInVideoCall(status.starts_with("play") ? &MovieModule::pauseMovie : &MovieModule::playMovie);
  } else {
    PlayMusic(Screen);
  }
  return Refreshed(Screen);
}

// "pause" (mute) and "resume" (unmute) mirror each other on every source.
void PauseOrResume(bool pause) {
  const auto stopOrPlay = [pause](PlayerAdapter& p) { pause ? p.StopTrack() : p.Play(); };
  SourceHooks& sources = app().player.Sources;
  const ShellState& s = app().shell;
  const RadioState& radio = app().radio;
  if (OutsidePlayerWindow() != 0) {
    pause ? SwitchOutsidePlayer("PLAY", "PAUSE") : SwitchOutsidePlayer("PAUSE", "PLAY");
  } else if (BuiltInVideo()) {
    BuiltInVideoCall(pause ? &MovieModule::pauseMovie : &MovieModule::playMovie);
  } else if (radio.XMIsActive) {
    if (sources.XMMute) Step("Exec", [&] { sources.XMMute(pause); });
    if (s.xmlineinplugin) WithPlayer(stopOrPlay);
  } else if (radio.SRIsActive) {
    if (sources.SRMute) Step("Exec", [&] { sources.SRMute(pause); });
    if (s.srlineinplugin) WithPlayer(stopOrPlay);
  } else if (radio.RadioIsActive) {
    SetRadioLineMute(pause);
    if (s.uselineinplugin) WithPlayer(stopOrPlay);
  } else if (pause) {
    WithPlayer([](PlayerAdapter& p) {
      if (p.Status() != "PAUSED") p.Pause();
    });
  } else {
    WithPlayer([](PlayerAdapter& p) {
      if (p.Status() == "PAUSED") p.Play();
    });
  }
}

StageResult PauseWord(std::string&, ScreenHandle Screen, bool&) {
  PauseOrResume(true);
  return Refreshed(Screen);
}

StageResult ResumeWord(std::string&, ScreenHandle Screen, bool&) {
  const bool music = OutsidePlayerWindow() == 0 && !BuiltInVideo() && !app().radio.XMIsActive &&
                     !app().radio.SRIsActive && !app().radio.RadioIsActive;
  // A held button's repeat ends before the music goes on.
  if (music)
    if (SkinForm* form = Screen.Get()) form->StopRepeat();
  PauseOrResume(false);
  return Refreshed(Screen);
}

StageResult StopWord(std::string&, ScreenHandle Screen, bool&) {
  if (OutsidePlayerWindow() != 0) {
    KeyToOutsidePlayer(kFullStopKey, true);
    VideoControlsUsed();
    ScreenToFront(Screen);
  } else if (BuiltInVideo()) {
    BuiltInVideoCall(&MovieModule::stopMovie);
  } else {
    WithPlayer([](PlayerAdapter& p) { p.StopTrack(); });
    // The next start then does not resume the song; the TV screen's stop
    // leaves the music's resume alone.
    const SkinForm* form = Screen.Get();
    if (!form || form->Tag != "tv.skin") DeleteCacheFile("resume.ini");
  }
  return Refreshed(Screen);
}

}  // namespace

void RegisterTransportWords(WordTable& words) {
  words.Add("play", PlayWord);
  words.Add("pause", PauseWord);
  words.Add("resume", ResumeWord);
  words.Add("stop", StopWord);
  RegisterStepWords(words);
  RegisterWindingWords(words);
  RegisterPlayerSwitchWords(words);
  RegisterVisualisationWords(words);
}

}  // namespace dw
