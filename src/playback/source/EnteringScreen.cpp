#include "playback/source/EnteringScreen.h"

#include <vector>

#include "command/words/ScreenChangeSteps.h"
#include "playback/source/ScreenChangeParts.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw::sources {
namespace {

// Video ends: the video mode comes back from the form's tag, the form and
// its controls go.
void LeaveVideoForm() {
  VideoForm& form = app().screen.frmMP;
  const std::optional<bool> remembered = num::ParseSwitch(form.Tag);
  Guard([&] { form.Unload(); });
  Call(Neighbours().UnloadOSD);
  if (remembered) app().shell.builtinvideo = *remembered;
  app().touchlist.VideoIsActive = false;
}

// Step 2: the video screen is left for a screen that is not part of video.
void LeaveVideo(const std::string& newName) {
  const bool resume = TakeResumeAfterVideo();
  if (!app().touchlist.VideoIsActive) return;
  PlayerState& p = app().player;
  if (!app().shell.usedualmon) {
    if (OneOf(newName, {"video_browser.skin", "video_player.skin", "mixer.skin", "dvd"})) return;
    LeaveVideoForm();
    // The music the film stopped comes back now that the film has gone.
    if (resume) Call(Neighbours().CheckResume);
    ShowScreenAgain(newName);
    return;
  }
  if (!OneOf(newName, {"audio_player.skin", "radio_player.skin", "xm.skin", "sirius.skin", "audio_browser.skin",
                       "external_dvd.skin", "windvd_player.skin", "powerdvd_player.skin"})) {
    StopPlayer();
    return;
  }
  LeaveVideoForm();
  p.MPCDVDOn = false;
  p.MPCVideoOn = false;
  RadioState& radio = app().radio;
  if (newName == "radio_player.skin") radio.RadioIsActive = true;
  if (newName == "xm.skin") radio.XMIsActive = true;
  if (newName == "sirius.skin") radio.SRIsActive = true;
  if (OneOf(newName, {"external_dvd.skin", "windvd_player.skin", "powerdvd_player.skin"})) {
    p.ExtDVDOn = true;
    StopPlayer();
  }
  ShowScreenAgain(newName);
}

// Step 3: a second monitor's video screen is left.
void LeaveSecondMonitorVideo(const ScreenHandle& oldScreen, const std::string& oldTag, const std::string& newName) {
  if (!app().shell.usedualmon) return;
  const std::string lower = text::ToLower(oldTag);
  if (!OneOf(lower, {"video_player.skin", "external_dvd.skin", "windvd_player.skin", "powerdvd_player.skin"})) return;
  const PlayerState& p = app().player;
  if ((oldTag != "video_player.skin" && p.MPCDVDOn) || (newName != "video_player.skin" && p.MPCVideoOn))
    Guard([] { app().screen.frmMP.Hide(); });
  if (p.ExtDVDOn) Call(Neighbours().HideBackdrop);
  if (const SkinForm* old = oldScreen.Get()) SetNotTopMost(WindowId(*old));
  ShowScreenAgain(newName);
}

// Step 4: the map screen is left.
void LeaveMap(const ScreenHandle& oldScreen, const std::string& oldTag, const std::string& newName) {
  if (oldTag != "mappoint_gps.skin") return;
  Call(Neighbours().HideMapWindow);
  if (const SkinForm* old = oldScreen.Get()) SetNotTopMost(WindowId(*old));
  ShowScreenAgain(newName);
}

// Step 5: a discardable screen that was left is unloaded, its slot taken
// by the last screen. The main menu's slot, the current screen and the
// screen just shown are never given up.
void DiscardOldScreen(const ScreenHandle& oldScreen, const std::string& newName) {
  std::vector<ScreenHandle>& slots = app().screen.Screens;
  const SkinForm* old = oldScreen.Get();
  if (slots.size() < 2 || !old || !old->Discardable || IsKeptLoaded(old->Tag)) return;
  const std::string tag = old->Tag;
  if (tag == app().screen.CurScreen) return;
  const int slot = FindScreen(tag);
  if (slot < 1) return;
  const ScreenHandle going = slots[static_cast<size_t>(slot)];
  const SkinForm* shown = LoadedScreen(newName);
  if (shown && going == shown->Handle()) return;
  UnloadScreen(going);
  slots[static_cast<size_t>(slot)] = slots.back();
  slots.pop_back();
}

}  // namespace

void AfterScreenChange(ScreenHandle& oldScreen, const std::string& newName, bool menu) {
  // The old screen may be unloaded below; what follows reads its name.
  const std::string oldTag = oldScreen.Get() ? oldScreen->Tag : std::string();
  Call(app().command.Hooks.HideDrawWindow);
  Guard([&] { LeaveVideo(newName); });
  Guard([&] { LeaveSecondMonitorVideo(oldScreen, oldTag, newName); });
  Guard([&] { LeaveMap(oldScreen, oldTag, newName); });
  Guard([&] { DiscardOldScreen(oldScreen, newName); });
  Guard([&] { SetUpNewScreen(oldTag, newName, menu); });
  Call(Neighbours().UpdateActiveSource);
}

}  // namespace dw::sources
