#include "playback/source/SourceVolume.h"

#include <optional>
#include <stdexcept>

#include "playback/player/PlayerCalls.h"
#include "playback/mixer/Mixer.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {

namespace {

constexpr const char* kSourceVolumeStep = "SourceVolume";
// A fade from silence reaches its target in this many steps.
constexpr double kFadeSteps = 50;

// How one source's volume is carried: through the player, or a mixer line
// (below 1: none).
struct Route {
  bool throughPlayer = false;
  int32_t line = 0;
  // The receiver to unmute when its volume cannot be set.
  void (*unmute)() = nullptr;
};

void UnmuteXM() { app().player.Sources.XMMute(false); }
void UnmuteSirius() { app().player.Sources.SRMute(false); }

// The route of the active source, or of the source to resume as well with
// includeResume: the radio, XM, Sirius tested in this order; else the
// player's music.
Route ActiveRoute(bool includeResume) {
  const RadioState& radio = app().radio;
  const ShellState& s = app().shell;
  const int16_t wasRadio = includeResume ? app().startup.WasRadio : 0;
  if (radio.RadioIsActive || wasRadio == 1) return {s.uselineinplugin, s.radioline, nullptr};
  if (radio.XMIsActive || wasRadio == 2) return {s.xmlineinplugin, s.xmline, UnmuteXM};
  if (radio.SRIsActive || wasRadio == 3) return {s.srlineinplugin, s.srline, UnmuteSirius};
  return {true, 0, nullptr};
}

MixerLine& Line(int32_t position) {
  auto& lines = app().mixer.MixerLines;
  if (position < 0 || static_cast<size_t>(position) >= lines.size())
    throw std::out_of_range("the line setting lies beyond the mixer table");
  return lines[static_cast<size_t>(position)];
}

}  // namespace

int32_t GetActiveSourceVolume(bool includeResume) {
  const Route route = ActiveRoute(includeResume);
  if (!route.throughPlayer && route.line < 1) return -1;
  int32_t volume = 0;
  // The mixer's stored volume: the table is not read again here.
  Step(kSourceVolumeStep, [&] { volume = route.throughPlayer ? RequiredPlayer().GetVolume() : Line(route.line).Volume; });
  return volume;
}

void SetActiveSourceVolume(int32_t volume, bool includeResume) {
  const Route route = ActiveRoute(includeResume);
  if (route.throughPlayer) {
    Step(kSourceVolumeStep, [&] { RequiredPlayer().SetVolume(volume); });
  } else if (route.line >= 1) {
    Step(kSourceVolumeStep, [&] {
      Line(route.line).Volume = volume;
      ApplySourceVolume(route.line);
    });
  } else if (route.unmute && volume != app().player.FadeTargetVolume) {
    Step(kSourceVolumeStep, route.unmute);
  }
}

void FadeInVolumeStep() {
  int32_t& target = app().player.FadeTargetVolume;
  const int32_t volume = GetActiveSourceVolume(false);
  if (volume != -1) {
    const double next = volume + target / kFadeSteps;
    if (next < target) {
      if (const std::optional<int32_t> whole = num::ToInt32(next)) SetActiveSourceVolume(*whole, false);
      return;
    }
  }
  SetActiveSourceVolume(target, false);
  target = 0;
}

void InstallFadeIn() { app().screen.Services.playback.FadeInVolumeStep = FadeInVolumeStep; }

}  // namespace dw
