/*
 * Flips the repeat and shuffle switches in the shared shell state and passes the new values to the
 * player adapter, and carries out the smaller words around a song or a video. The handlers keep
 * nothing between calls: they read and change app() and reach the player through WithPlayer. Those
 * that flip a switch end by refreshing the issuing screen, while the others answer Done without a
 * refresh. RegisterPlayerSwitchWords ties each handler to its word.
 */
#include "playback/transport/PlayerSwitchWords.h"

#include "command/words/ScreenChangeSteps.h"
#include "playback/Resume.h"
#include "playback/transport/TransportSources.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

using namespace transport;

constexpr int kAltKey = 18;
constexpr int kEnterKey = 13;
constexpr int32_t kSwitchAudioSource = 5;

// Each switch goes in a call of its own, so that losing the one for repeat does not keep shuffle
// from being sent.
void ApplySwitches() {
  const ShellState& s = app().shell;
  WithPlayer([&](PlayerAdapter& p) { p.Repeat(s.audiorepeat); });
  WithPlayer([&](PlayerAdapter& p) { p.Shuffle(s.audioshuffle); });
}

// From both off: repeat only, shuffle only, both, neither.
StageResult ShuffleRepeatWord(std::string&, ScreenHandle Screen, bool&) {
  ShellState& s = app().shell;
  s.audiorepeat = !s.audiorepeat;
  // Shuffle flips only when repeat has just gone off, like the carry of a two-bit counter.
  // Repeat/shuffle runs off/off, on/off, off/on, on/on and then off/off again.
  if (!s.audiorepeat) s.audioshuffle = !s.audioshuffle;
  ApplySwitches();
  return Refreshed(Screen);
}

StageResult ShuffleWord(std::string&, ScreenHandle Screen, bool&) {
  ShellState& s = app().shell;
  s.audioshuffle = !s.audioshuffle;
  WithPlayer([&](PlayerAdapter& p) { p.Shuffle(s.audioshuffle); });
  return Refreshed(Screen);
}

StageResult RepeatWord(std::string&, ScreenHandle Screen, bool&) {
  ShellState& s = app().shell;
  s.audiorepeat = !s.audiorepeat;
  WithPlayer([&](PlayerAdapter& p) { p.Repeat(s.audiorepeat); });
  return Refreshed(Screen);
}

// Unlike the music switches, this one only changes the flag; no player is told.
StageResult ShuffleVideoWord(std::string&, ScreenHandle Screen, bool&) {
  app().shell.videoshuffle = !app().shell.videoshuffle;
  return Refreshed(Screen);
}

// Away from the music the remembered song stays as it is in the file.
StageResult SaveResumeWord(std::string&, ScreenHandle, bool&) {
  Step("Exec", [] { SaveResume(app().player.activesourceid != kSwitchAudioSource, false); });
  return StageResult::Done;
}

// Goes back on the source that is active, XM before Sirius. A previous channel of 0 means there is
// none to return to, and a hook that is not set leaves the receiver alone. While video is the
// source and no receiver is active, nothing happens.
StageResult RecallWord(std::string&, ScreenHandle, bool&) {
  const RadioState& radio = app().radio;
  const TransportHooks& hooks = app().player.Transport;
  if (radio.XMIsActive) {
    if (radio.XMPreviousChannel > 0 && hooks.XMTune) Step("Exec", [&] { hooks.XMTune(radio.XMPreviousChannel); });
  } else if (radio.SRIsActive) {
    if (radio.SRPreviousChannel > 0 && hooks.SRTune) Step("Exec", [&] { hooks.SRTune(radio.SRPreviousChannel); });
  } else if (!app().touchlist.VideoIsActive) {
    // PlayItem is given one less than LastTrack: a LastTrack of 5 plays item 4, and 0 gives -1,
    // which the test below drops.
    int32_t before = app().values.Refresh.LastTrack - 1;
    if (before >= 0) WithPlayer([&](PlayerAdapter& p) { p.PlayItem(before); });
  }
  return StageResult::Done;
}

StageResult SetNextWord(std::string&, ScreenHandle Screen, bool&) {
  // On a screen that shows no play list the position noted earlier stays as it was.
  if (const TouchList* list = PlayList(Screen)) app().values.Refresh.PlaylistPos = list->Value();
  return StageResult::Done;
}

StageResult CloseWinampWord(std::string&, ScreenHandle, bool&) {
  WithPlayer([](PlayerAdapter& p) { p.Shutdown(); });
  return StageResult::Done;
}

StageResult StartWinampWord(std::string&, ScreenHandle, bool&) {
  bool hide = app().shell.hideplayer;
  WithPlayer([&](PlayerAdapter& p) { p.start(hide); });
  return StageResult::Done;
}

// The video's zoom steps on; on the TV screen the TV program takes Alt+Enter,
// its own full-screen key.
StageResult ZoomWord(std::string&, ScreenHandle Screen, bool&) {
  VideoForm& video = app().screen.frmMP;
  const SkinForm* form = Screen.Get();
  if (OutsidePlayerWindow() != 0 || BuiltInVideo()) {
    Step("Exec", [&] { video.ChangeZoom(false); });
    video.SC = 0;
  } else if (form && form->Tag == "tv.skin") {
    // The key events below name no window, so the TV program's window has to be in front before
    // they are sent.
    if (form->TVhwnd > 0)
      Step("Exec", [&] { appwindows::SetForeground(form->TVhwnd); });
    // Alt stays down while Enter is pressed. The three events are separate steps, so that Alt is
    // released even when the Enter step is lost; otherwise it would stay down for later keys.
    Step("Exec", [] { appwindows::KeyEvent(kAltKey, true); });
    Step("Exec", [] { appwindows::PressKey(kEnterKey); });
    Step("Exec", [] { appwindows::KeyEvent(kAltKey, false); });
    video.SC = 0;
  }
  return StageResult::Done;
}

}  // namespace

void RegisterPlayerSwitchWords(WordTable& words) {
  words.Add("shuffle/repeat", ShuffleRepeatWord);
  words.Add("shuffle", ShuffleWord);
  words.Add("repeat", RepeatWord);
  words.Add("shufflevideo", ShuffleVideoWord);
  words.Add("saveresume", SaveResumeWord);
  words.Add("recall", RecallWord);
  words.Add("setnext", SetNextWord);
  words.Add("closewinamp", CloseWinampWord);
  words.Add("startwinamp", StartWinampWord);
  // The lambdas copy the pointer, not the text. That holds because both cues are string literals,
  // which live as long as the program.
  for (const char* cue : {"cuenext", "cueprev"})
    words.Add(cue, [cue](std::string&, ScreenHandle, bool&) {
      WithPlayer([cue](PlayerAdapter& p) { p.ExCMD(cue); });
      return StageResult::Done;
    });
  words.Add("zoom", ZoomWord);
}

}  // namespace dw
