// The refresh's order of steps and its small steps; the day/night switch,
// the embedded window, the song change and the labels have files of their
// own.
#include "values/ScreenRefresh.h"

#include <optional>
#include <string>

#include "platform/forms/Form.h"
#include "playback/playlist/PlaylistFileWatch.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/StepCall.h"

namespace dw {

namespace {

constexpr const char* kStep = "UpdateScreen";

RefreshServices& Services() { return app().values.Refresh.Services; }

}  // namespace

ScreenRefresh::ScreenRefresh(SkinForm& screen) : handle_(screen.Handle()) {}

void ScreenRefresh::Run() {
  if (Gone()) return;
  if (Screen().Tag == app().screen.CurScreen) PollDevices();
  if (Gone() || !IsShownCurrent()) return;
  // Each step below may unload the screen (a command, a skin switch); the
  // refresh then has nothing left to work on.
  const auto steps = {&ScreenRefresh::PlaceAppWindow, &ScreenRefresh::HidePlayer,
                      &ScreenRefresh::TellVoiceControl, &ScreenRefresh::SpeedVolume};
  for (auto step : steps) {
    (this->*step)();
    if (Gone()) return;
  }
  if (!DayAndNight() || Gone()) return;
  const auto later = {&ScreenRefresh::SlidersAndIndicators, &ScreenRefresh::WatchPlaylistFile,
                      &ScreenRefresh::FollowSong, &ScreenRefresh::RadioPicture, &ScreenRefresh::Labels};
  for (auto step : later) {
    (this->*step)();
    if (Gone()) return;
  }
}

void ScreenRefresh::PollDevices() {
  // A hidden current screen still polls: the readings feed every screen.
  StepCall(kStep, Services().PollGPS);
  StepCall(kStep, Services().PollSensors);
  StepCall(kStep, Services().PollVoltageSensors);
}

bool ScreenRefresh::IsShownCurrent() const {
  const SkinForm& s = Screen();
  return s.Tag == app().screen.CurScreen && s.Window().Visible();
}

void ScreenRefresh::HidePlayer() {
  if (!app().shell.hideplayer) return;
  Step(kStep, [] {
    auto& player = app().player.Player;
    if (player) player->Hide();
  });
}

void ScreenRefresh::TellVoiceControl() {
  if (!app().shell.usevoicecontrol || !Services().VoiceIfPlaying) return;
  Step(kStep, [] {
    auto& player = app().player.Player;
    if (!player) return;
    const bool playing = player->Status() == "PLAYING";
    Services().VoiceIfPlaying(playing);
  });
}

void ScreenRefresh::SpeedVolume() {
  // "speedatt" that is missing or no switch counts as off.
  const std::optional<std::string> value = app().shell.Variables.Get("speedatt");
  const std::optional<bool> on = value ? num::ParseSwitch(*value, app().shell.DecimalComma) : std::nullopt;
  if (on.value_or(false) && !app().mixer.SpeedMuted) StepCall(kStep, Services().UpdateSpeedVolume);
}

void ScreenRefresh::SlidersAndIndicators() {
  Step(kStep, [&] { Screen().UpdateSliders(); });
  if (Gone()) return;
  Step(kStep, [&] { Screen().UpdateIndicators(); });
}

void ScreenRefresh::WatchPlaylistFile() {
  // Without a player, or with a radio source, the file is not even looked at.
  const RadioState& radio = app().radio;
  if (!app().player.Player || radio.RadioIsActive || radio.XMIsActive || radio.SRIsActive) return;
  // A rebuilt copy is shown afresh by every screen's play list.
  Step(kStep, [] {
    if (FollowPlaylistFile()) app().player.PlaylistStale = true;
  });
}

void ScreenRefresh::RadioPicture() {
  const RadioState& radio = app().radio;
  if (!radio.RadioIsActive || !Services().GetRadioArtPath) return;
  Step(kStep, [&] { app().values.AlbumArtPath = Services().GetRadioArtPath(radio.RadioFreq); });
}

void UpdateScreen(SkinForm& screen) { ScreenRefresh(screen).Run(); }

void InstallScreenRefresh() { app().screen.Hooks.UpdateScreen = UpdateScreen; }

}  // namespace dw
