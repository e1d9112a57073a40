#include "playback/transport/StepWords.h"

#include <algorithm>
#include <cmath>

#include "command/ScreenChangeSteps.h"
#include "platform/PictureBox.h"
#include "playback/transport/TransportSources.h"
#include "screen/frmSkin.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

using namespace transport;

constexpr std::string_view kStep = "Exec";

void ShowProgram(const std::string& name, bool hide) {
  if (!name.empty()) Step(kStep, [&] { appwindows::ShowAppWindow(name, hide); });
}

void ShowProgramFrame(frmSkin& screen, bool visible) {
  if (platform::PictureBox* frame = screen.Pic(5)) frame->SetVisible(visible);
}

void StepBuiltInVideo(bool forward) {
  VideoFormStandIn& video = app().screen.frmMP;
  Step(kStep, [&] {
    if (!video.getLengthInSec || !video.getPositionInSec || !video.setPositionTo) return;
    const double length = video.getLengthInSec();
    const double position = video.getPositionInSec();
    if (!std::isfinite(length) || !std::isfinite(position)) return;
    const double step = VideoStepSeconds(length);
    // Never past the end, and never back to the start or before it.
    if (forward && position + step < length) video.setPositionTo(position + step);
    if (!forward && position - step > 0) video.setPositionTo(position - step);
  });
  video.SC = 0;
  if (video.getFormatPosition) Step(kStep, [&] { video.Position = video.getFormatPosition(); });
}

// Answers false when the radio's preset search came to its end: the word
// then ends without a refresh.
bool StepRadio(bool forward) {
  TransportHooks& radio = app().player.Transport;
  RadioState& state = app().radio;
  if (forward && app().command.PresetSearch) {
    bool ended = false;
    if (radio.PresetSearchStep) Step(kStep, [&] { ended = radio.PresetSearchStep(); });
    return !ended;
  }
  if (state.PresetModeOn) {
    // The last preset wraps to the first.
    if (forward && state.PresetIndex == static_cast<int64_t>(app().player.PlaylistPaths.size()) - 1)
      state.PresetIndex = 0;
    Call(forward ? radio.RadioNextPreset : radio.RadioPrevPreset);
  } else if (app().startup.ScanOn) {
    Call(forward ? radio.RadioSeekUp : radio.RadioSeekDown);
  } else {
    const auto& fine = forward ? radio.RadioFineUp : radio.RadioFineDown;
    if (fine) Step(kStep, [&] { fine(false); });
  }
  return true;
}

void StepSong(const ScreenHandle& Screen, bool forward, bool held) {
  WithPlayer([&](PlayerAdapter& p) {
    if (held) {
      forward ? p.FastForward() : p.FastRewind();
      p.GetTrackPosition();
      return;
    }
    forward ? p.NextTrack() : p.PrevTrack();
    // The highlight follows the song.
    if (TouchList* list = PlayList(Screen)) list->SetValue(p.GetPlaylistPos());
  });
}

StageResult StepWord(const ScreenHandle& Screen, bool forward, bool launcher, bool held) {
  frmSkin* form = Screen.Get();
  const std::string tag = form ? form->Tag : std::string();
  const TransportHooks& hooks = app().player.Transport;
  if (launcher && form && tag == "launch.skin") {
    StepLauncher(*form, forward);
  } else if (BuiltInVideo()) {
    StepBuiltInVideo(forward);
  } else if (tag == "smsindetails.skin" || tag == "smsoutdetails.skin") {
    if (hooks.ContactPicturePath) Step(kStep, [&] { hooks.ContactPicturePath(!forward); });
  } else if (app().radio.RadioIsActive) {
    if (!StepRadio(forward)) return StageResult::Done;
  } else if (app().radio.XMIsActive) {
    Call(forward ? hooks.XMNextChannel : hooks.XMPrevChannel);
  } else if (app().radio.SRIsActive) {
    Call(forward ? hooks.SRNextChannel : hooks.SRPrevChannel);
  } else {
    StepSong(Screen, forward, held);
  }
  return Refreshed(Screen);
}

}  // namespace

double VideoStepSeconds(double length) { return std::clamp(std::floor(length * 0.02), 5.0, 60.0); }

void StepLauncher(frmSkin& screen, bool forward) {
  const std::vector<std::string>& apps = app().command.LaunchedApps;
  const int64_t count = static_cast<int64_t>(apps.size());
  if (screen.AppName.empty() && count > 0) {
    screen.AppName = forward ? apps.front() : apps.back();
    ShowProgram(screen.AppName, false);
    ShowProgramFrame(screen, true);
  } else {
    // A program shown that is not in the list counts as one past its end.
    const auto found = std::find(apps.begin(), apps.end(), screen.AppName);
    int64_t i = found == apps.end() ? count + 1 : (found - apps.begin()) + 1;
    i += forward ? 1 : -1;
    ShowProgram(screen.AppName, true);
    if (i < 1 || i > count) {
      screen.AppName.clear();
      ShowProgramFrame(screen, false);
      Step(kStep, [&] { screen.DrawInd("coverart", app().values.CoverArtPath); });
    } else {
      screen.AppName = apps[static_cast<size_t>(i - 1)];
      ShowProgram(screen.AppName, false);
      ShowProgramFrame(screen, true);
    }
  }
  // The screen lies directly behind the program it shows.
  if (!screen.AppName.empty()) Step(kStep, [&] { appwindows::PlaceBehindApp(WindowId(screen), screen.AppName); });
}

void RegisterStepWords(WordTable& words) {
  words.Add("next", [](std::string&, ScreenHandle Screen, bool& Repeat) { return StepWord(Screen, true, true, Repeat); });
  words.Add("dwnext", [](std::string&, ScreenHandle Screen, bool& Repeat) { return StepWord(Screen, true, false, Repeat); });
  words.Add("prev", [](std::string&, ScreenHandle Screen, bool& Repeat) { return StepWord(Screen, false, true, Repeat); });
  words.Add("dwprev", [](std::string&, ScreenHandle Screen, bool& Repeat) { return StepWord(Screen, false, false, Repeat); });
}

}  // namespace dw
