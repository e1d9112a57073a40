// The presets in the play list, the preset of the frequency tuned, and
// stepping from preset to preset.
#include <cmath>

#include "radio/Presets.h"
#include "radio/Tuning.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Helpers.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// The highest AM frequency; FM lies above it.
constexpr double kAmTop = 1710;
// Beyond this a row shows the text as stored: no tuner holds such a number.
constexpr double kShownFmLimit = 1e9;

// The current screen's play list, when it shows one.
TouchList* CurrentPlayList() {
  const ScreenHandle current = CurrentScreenHandle();
  SkinForm* screen = current.Get();
  return screen && screen->ShowPL && screen->PL ? screen->PL : nullptr;
}

// FM in MHz with one decimal, rounded half up: 10115 shows "101.2".
std::string MegahertzOneDecimal(double units) {
  const auto tenths = static_cast<int64_t>(std::floor(units / 10.0 + 0.5));
  const char point = app().shell.DecimalComma ? ',' : '.';
  return std::to_string(tenths / 10) + point + std::to_string(tenths % 10);
}

bool IsTuned(size_t n) { return !app().radio.AFLost && PresetFrequency(n) == app().radio.RadioFreq; }

void TunePreset(size_t n) { RadioTune(PresetTuneFrequency(n), false); }

}  // namespace

SkinForm* LoadedRadioScreen() {
  const int slot = FindScreen("radio_player.skin");
  if (slot < 0) return nullptr;
  return app().screen.Screens.at(static_cast<size_t>(slot)).Get();
}

std::string PresetRow(size_t n) {
  const auto& paths = app().player.PlaylistPaths;
  const auto& titles = app().player.PlaylistTitles;
  const std::string stored = n < paths.size() ? paths[n] : std::string();
  const double value = PresetFrequency(n);
  const std::string shown = value > kAmTop && value < kShownFmLimit ? MegahertzOneDecimal(value) : stored;
  return std::to_string(n) + ". " + shown + " - " + (n < titles.size() ? titles[n] : std::string());
}

void FillPresetList(bool toEnd, bool keepSelection) {
  TouchList* pl = CurrentPlayList();
  if (!pl) return;
  RadioState& r = app().radio;
  pl->Clear();
  const size_t count = PresetCount();
  for (size_t n = 1; n <= count; ++n) {
    pl->AddItem(PresetRow(n));
    if (IsTuned(n)) r.PresetIndex = static_cast<int16_t>(n);
  }
  pl->CenterList();
  if (keepSelection) return;
  if (toEnd) {
    pl->SetValue(pl->Max());
    return;
  }
  // The selection moves one row away and, after the list has shown it,
  // back: the list tells its row again.
  const int32_t v = pl->Value();
  const int32_t away = v < 1 ? v + 1 : v - 1;
  pl->SetValue(away);
  WaitSeconds(0.05);
  // The wait let other handlers run: the screen may have gone meanwhile.
  if (TouchList* still = CurrentPlayList(); still == pl) pl->SetValue(v < 1 ? away - 1 : away + 1);
}

void SelectCurrentPreset() {
  RadioState& r = app().radio;
  r.PresetIndex = 0;
  // Another source's play list holds no presets.
  if (!r.RadioIsActive) return;
  // The last preset on the frequency tuned is the current one: sought from
  // the end, it is the first met, and a long list is not read whole at each
  // tune. A station lost to another on its frequency is no preset's.
  if (!r.AFLost)
    for (size_t n = PresetCount(); n >= 1; --n)
      if (IsTuned(n)) {
        r.PresetIndex = static_cast<int16_t>(n);
        break;
      }
  if (r.RDSPTY || r.PresetIndex <= 0) return;
  if (TouchList* pl = CurrentPlayList()) pl->SetValue(r.PresetIndex - 1);
}

void RadioNextPreset() {
  RadioState& r = app().radio;
  if (r.PresetIndex < 0 || static_cast<size_t>(r.PresetIndex) >= PresetCount()) return;
  ++r.PresetIndex;
  TunePreset(static_cast<size_t>(r.PresetIndex));
}

void RadioPrevPreset() {
  RadioState& r = app().radio;
  if (r.PresetIndex < 2 || static_cast<size_t>(r.PresetIndex) > PresetCount()) return;
  --r.PresetIndex;
  TunePreset(static_cast<size_t>(r.PresetIndex));
}

}  // namespace dw
