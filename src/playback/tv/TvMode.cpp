#include "playback/tv/TvMode.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/loop/EventLoop.h"
#include "platform/Runtime.h"
#include "platform/windows/WindowRegistry.h"
#include "playback/mixer/Mixer.h"
#include "playback/mixer/SpeedMute.h"
#include "playback/player/PlayerCalls.h"
#include "playback/playlist/Playlist.h"
#include "playback/source/ScreenChangeHooks.h"
#include "playback/TagCache.h"
#include "playback/tv/SimulatedTvViewer.h"
#include "playback/tv/TvCardRestart.h"
#include "playback/tv/TvLists.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kTvEnterStep = "TVEnter";
constexpr std::string_view kTvExitStep = "TVExit";
constexpr const char* kTvViewerSpec = "!TV Window";
// The frame bits cleared from the viewer's window, in this order: thick
// frame, border, dialog frame.
constexpr uint32_t kTvThickFrame = 0x40000;
constexpr uint32_t kTvBorder = 0x800000;
constexpr uint32_t kTvDialogFrame = 0x400000;

void PumpTvPending() {
  if (app().runtime) app().runtime->Loop().DoEvents();
}

// Mutes or unmutes the TV's mixer line (`tvline`, none at 0 or less) when
// it is not so already, with the mixer's own toggle.
void SetTvLineMuted(bool muted) {
  const int32_t line = app().shell.tvline;
  if (line <= 0) return;
  const std::optional<bool> now = GetSourceMute(line);
  if (now && *now != muted) ApplySpeedMute(line);
}

// ---- entering ----

void ParkMusicForTv() {
  const std::string list = WinampPlaylistPath();
  WithPlayer([&](PlayerAdapter& p) { p.SavePlaylist(list); }, kTvEnterStep);
  Step(kTvEnterStep, ParkMusicList);
}

void PlayTvChannels() {
  const std::string list = WinampPlaylistPath();
  const std::string presets = app().shell.tvpresets;
  WithPlayer([](PlayerAdapter& p) { p.Shuffle(false); }, kTvEnterStep);
  WithPlayer([](PlayerAdapter& p) { p.Repeat(true); }, kTvEnterStep);
  WithPlayer([](PlayerAdapter& p) { p.ClearPlaylist(); }, kTvEnterStep);
  // A folder that is not there would stand in the list as a channel.
  if (const auto folder = paths::Resolve(paths::ToSlashes(presets)); folder && paths::FolderExists(*folder))
    WithPlayer([&](PlayerAdapter& p) { p.AddItem(presets); }, kTvEnterStep);
  else
    WriteDebugLog("WARNING! TV: the TV presets folder \"" + presets + "\" is missing; no channels to play");
  int32_t channel = 0;
  Step(kTvEnterStep, [&] { channel = ReadChannel(); });
  WithPlayer([&](PlayerAdapter& p) { p.SetPlaylistPos(channel); }, kTvEnterStep);
  WithPlayer([&](PlayerAdapter& p) { p.SavePlaylist(list); }, kTvEnterStep);
  PumpTvPending();
  WithPlayer([](PlayerAdapter& p) { p.Play(); }, kTvEnterStep);
  PumpTvPending();
}

// The viewer's window loses its frame and becomes part of the screen: an
// outside program's window is taken into our display window; then it is
// placed over the screen's A rectangle and shown.
void TakeInTvViewer(SkinForm& screen) {
  std::shared_ptr<SimulatedTvViewer> simulated;
  Step(kTvEnterStep, [&] { simulated = OpenSimulatedTvViewer(); });
  platform::WindowRegistry& windows = appwindows::WindowList();
  const platform::WindowHandle viewer = appwindows::FindAppWindow(kTvViewerSpec);
  screen.TVhwnd = viewer;
  if (!viewer) return;
  for (uint32_t bit : {kTvThickFrame, kTvBorder, kTvDialogFrame}) appwindows::SetStyleBits(viewer, bit, false);
  screen.OldTVParent = windows.Owner(viewer);
  windows.Embed(viewer, screen.hWnd().id);
  // The same window, unless it went away meanwhile.
  screen.TVhwnd = windows.Alive(viewer) ? viewer : appwindows::FindAppWindow(kTvViewerSpec);
  if (!screen.TVhwnd) return;
  Step(kTvEnterStep, [&] { screen.PlaceTVWindow(); });
  windows.Show(screen.TVhwnd);
  if (!simulated || simulated->Window().id != screen.TVhwnd) return;
  // Our own viewer draws for the size it now has at once, and stays over
  // the screen, which its show brings to the front once this returns.
  simulated->StayAbove(screen.hWnd());
  simulated->Update();
  if (app().runtime)
    app().runtime->Loop().Post([weak = std::weak_ptr<SimulatedTvViewer>(simulated)] {
      if (const auto viewer = weak.lock()) viewer->Update();
    });
}

// ---- leaving ----

void KeepTvChannel(const SkinForm& screen) {
  if (!screen.PL) {
    WriteDebugLog("WARNING! TV: the TV screen has no play list; the channel is not kept");
    return;
  }
  WriteChannel(screen.PL->Value());
}

// The viewer goes back where it came from, out of the top-most band and
// hidden.
void GiveBackTvViewer(SkinForm& screen) {
  platform::WindowRegistry& windows = appwindows::WindowList();
  if (screen.TVhwnd) windows.Release(screen.TVhwnd, screen.OldTVParent);
  const platform::WindowHandle viewer = appwindows::FindAppWindow(kTvViewerSpec);
  if (viewer) {
    windows.SetTopMost(viewer, false);
    windows.Hide(viewer);
  }
  screen.TVhwnd = 0;
  screen.OldTVParent = 0;
  if (const auto& simulated = app().player.TvViewer) simulated->StayAbove({});
}

// Emptied before the music list is put back, so that nothing the player
// writes can land over it.
void EmptyPlayerForMusic() { EmptyPlayer(kTvExitStep); }

void PlayMusicAfterTv() {
  const std::string list = WinampPlaylistPath();
  // Without a music list there is nothing to add: a list file that is not
  // there would stand in the list as a song.
  if (const auto file = paths::Resolve(list); file && paths::FileExists(*file))
    WithPlayer([&](PlayerAdapter& p) { p.AddItem(list); }, kTvExitStep);
  PumpTvPending();
}

// The entry, shuffle and repeat resume.ini keeps; a line that says nothing
// leaves its switch as it is.
void RestoreMusicSwitches() {
  const std::string resume = CachePath("resume.ini");
  const std::string entry = ReadFileLine(resume, 1);
  const std::optional<int32_t> index = num::ToInt32(num::LeadingNumber(entry));
  WithPlayer([&](PlayerAdapter& p) { p.SetPlaylistPos(index.value_or(0)); }, kTvExitStep);
  const bool comma = app().shell.DecimalComma;
  if (const auto shuffle = num::ParseSwitch(ReadFileLine(resume, 4), comma))
    WithPlayer([&](PlayerAdapter& p) { p.Shuffle(*shuffle); }, kTvExitStep);
  if (const auto repeat = num::ParseSwitch(ReadFileLine(resume, 3), comma))
    WithPlayer([&](PlayerAdapter& p) { p.Repeat(*repeat); }, kTvExitStep);
}

void LogTvExitStatus() {
  std::string status;
  WithPlayer([&](PlayerAdapter& p) { status = p.Status(); }, kTvExitStep);
  WriteDebugLog("TVExit: " + status);
}

}  // namespace

void TVEnter(SkinForm& screen) {
  Step(kTvEnterStep, ParkMusicForTv);
  Step(kTvEnterStep, SaveTagCache);
  Step(kTvEnterStep, RestartTvCard);
  Step(kTvEnterStep, PlayTvChannels);
  Step(kTvEnterStep, [] { SetTvLineMuted(false); });
  Step(kTvEnterStep, [&] { TakeInTvViewer(screen); });
  app().player.PlaylistStale = true;
}

void TVExit(SkinForm& screen) {
  Step(kTvExitStep, [&] { KeepTvChannel(screen); });
  Step(kTvExitStep, [] { SetTvLineMuted(true); });
  Step(kTvExitStep, [&] { GiveBackTvViewer(screen); });
  Step(kTvExitStep, EmptyPlayerForMusic);
  Step(kTvExitStep, RestoreMusicList);
  Step(kTvExitStep, PlayMusicAfterTv);
  Step(kTvExitStep, RestoreMusicSwitches);
  Step(kTvExitStep, LogTvExitStatus);
  app().player.PlaylistStale = true;
  Step(kTvExitStep, [] { LoadPlaylistTitles(1); });
  if (app().shell.resumemusic > 1) StepCall(kTvExitStep, app().player.ScreenChange.CheckResume);
  if (app().startup.RDSTA && !app().radio.RadioPowered) StepCall(kTvExitStep, app().player.Sources.StartRadio, true);
}

}  // namespace dw
