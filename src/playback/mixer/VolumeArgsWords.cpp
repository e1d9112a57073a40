#include "playback/mixer/VolumeArgsWords.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "command/CommandFields.h"
#include "playback/player/PlayerCalls.h"
#include "playback/mixer/Mixer.h"
#include "playback/mixer/SpeedMute.h"
#include "playback/mixer/VolumeStep.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr const char* kVolumeArgsWordsStep = "Exec";
// A percentage becomes the mixer scale by this factor.
constexpr double kVolumeCommandPercent = 655.35;
constexpr int32_t kBalanceStep = 5;
constexpr double kPlayerVolumeStep = 13;
constexpr double kLevelStep = 3;

// Field i's leading number; none when the command has no field i.
std::optional<double> Number(const std::vector<std::string>& f, size_t i) {
  if (i < f.size()) return num::LeadingNumber(f[i]);
  return std::nullopt;
}

// A player level (pre-amp or band, 0 to 63 with a lower number louder) one
// step on: "vol+" lowers the number.
std::optional<int32_t> SteppedLevel(int32_t level, double step, bool down) {
  return num::ToInt32(std::clamp(level + (down ? step : -step), 0.0, 63.0));
}

// Stores the volume as given, writes it and reads the table again. A volume
// beyond 32 bits, or a position outside the table, does nothing.
void SetEntryVolume(int32_t position, double volume) {
  auto whole = num::ToInt32(volume);
  auto& lines = app().mixer.MixerLines;
  if (!whole || position < 0 || static_cast<size_t>(position) >= lines.size()) return;
  lines[static_cast<size_t>(position)].Volume = *whole;
  ApplySourceVolume(position);
  ReadMixer();
}

// A source line of that name; none for an empty name, which would find the
// unnamed tone entries.
std::optional<int32_t> NamedLine(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (const int16_t line = FindSource(name); line > 0) return line;
  return std::nullopt;
}

// The entry a tone or master target names, or the line of that name; none
// when there is no such line.
std::optional<int32_t> MixerTarget(const std::string& upper, const std::string& name) {
  const int32_t count = app().mixer.MixerLineCount;
  if (upper == "TREBLE") return count + 1;
  if (upper == "BASS") return count + 2;
  if (upper == "MASTER") return MasterPosition();
  return NamedLine(name);
}

// "FREQ1" to "FREQ10" exactly: band 0 to 9.
std::optional<int32_t> StepBand(const std::string& upper) {
  for (int32_t n = 1; n <= 10; ++n)
    if (upper == "FREQ" + std::to_string(n)) return n - 1;
  return std::nullopt;
}

void StepTarget(const std::vector<std::string>& f, bool down) {
  const std::string& name = f[1];
  const std::string upper = text::ToUpper(name);
  const std::optional<double> given = Number(f, 2);
  if (upper == "BALANCE") {
    MixerState& mixer = app().mixer;
    const int32_t balance = mixer.Balance + (down ? -kBalanceStep : kBalanceStep);
    mixer.Balance = static_cast<int16_t>(std::clamp(balance, 0, 100));
    ApplySourceVolume(MasterPosition());
  } else if (upper == "WINAMP" || upper == "PLAYER") {
    const double step = given.value_or(kPlayerVolumeStep);
    WithPlayer([&](PlayerAdapter& p) {
      if (auto v = num::ToInt32(std::clamp(p.GetVolume() + (down ? -step : step), 0.0, 255.0))) p.SetVolume(*v);
    });
  } else if (upper == "PREAMP") {
    const double step = given.value_or(kLevelStep);
    WithPlayer([&](PlayerAdapter& p) {
      if (auto v = SteppedLevel(p.GetPreAmp(), step, down)) p.SetPreAmp(*v);
    });
  } else if (auto band = StepBand(upper)) {
    const double step = given.value_or(kLevelStep);
    WithPlayer([&](PlayerAdapter& p) {
      if (auto v = SteppedLevel(p.GetEQ(*band), step, down)) p.SetEQ(*band, *v);
    });
  } else if (upper == "MASTER") {
    // The setting itself, not its absolute value: -1 steps every line.
    VolumeStep(app().shell.mastervolmap, down);
  } else if (auto position = MixerTarget(upper, name)) {
    VolumeStep(*position, down);
  }
}

}  // namespace

void RefreshIssuingScreen(const ScreenHandle& screen) {
  const auto& refresh = app().screen.Hooks.UpdateScreen;
  SkinForm* form = screen.Get();
  if (refresh && form) Step(kVolumeArgsWordsStep, [&] { refresh(*form); });
}

StageResult SetBalanceCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const std::optional<double> b = Number(f, 1);
  // The balance is a 16-bit number: a value beyond it sets nothing.
  const std::optional<int16_t> balance = b ? num::ToInt16(*b) : std::nullopt;
  if (!balance) return StageResult::None;
  app().mixer.Balance = *balance;
  ApplySourceVolume(MasterPosition());
  return StageResult::None;
}

StageResult SetVolCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const std::optional<double> v = Number(f, 2);
  if (f.size() < 2 || !v) return StageResult::None;
  const std::string upper = text::ToUpper(f[1]);
  const std::optional<int32_t> whole = num::ToInt32(*v);
  if (upper.starts_with("FREQ")) {
    // Any band number is handed on; the player keeps to its ten bands.
    const std::optional<int32_t> band = num::ToInt32(num::LeadingNumber(std::string_view(upper).substr(4)) - 1);
    if (band && whole) WithPlayer([&](PlayerAdapter& p) { p.SetEQ(*band, *whole); });
  } else if (upper == "PREAMP") {
    if (whole) WithPlayer([&](PlayerAdapter& p) { p.SetPreAmp(*whole); });
  } else if (upper == "PLAYER" || upper == "WINAMP") {
    if (whole) WithPlayer([&](PlayerAdapter& p) { p.SetVolume(*whole); });
  } else if (auto position = MixerTarget(upper, f[1])) {
    SetEntryVolume(*position, *v * kVolumeCommandPercent);
  }
  return StageResult::None;
}

StageResult SetVolumeCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const std::optional<double> v = Number(f, 2);
  if (f.size() < 2 || !v) return StageResult::None;
  if (auto line = NamedLine(f[1])) SetEntryVolume(*line, *v);
  return StageResult::None;
}

StageResult VolumeStepCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const bool down = Cmd.size() > 3 && Cmd[3] == '-';
  // Without a target nothing steps, but the screen is still refreshed.
  if (f.size() > 1) Step(kVolumeArgsWordsStep, [&] { StepTarget(f, down); });
  RefreshIssuingScreen(Screen);
  return StageResult::None;
}

StageResult MuteLineCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  if (auto line = NamedLine(f[1])) ApplySpeedMute(*line);
  return StageResult::None;
}

}  // namespace dw
