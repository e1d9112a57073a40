// The automatic station search and the scan mode.
#include "radio/PresetScan.h"

#include <string>
#include <utility>

#include "platform/forms/TimerControl.h"
#include "radio/Presets.h"
#include "radio/Radio.h"
#include "radio/Tuning.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// A new station lies at least this far (200 kHz) above the last one stored.
constexpr int32_t kStationSpacing = 20;

// The interval lent to the search: kept in the radio screen's heartbeat tag
// while it is there, and in the search's own copy.
void LendScanInterval() {
  RadioState& r = app().radio;
  int16_t& scansecs = app().shell.scansecs;
  r.Search.ScanSecs = scansecs;
  if (SkinForm* screen = LoadedRadioScreen()) {
    if (screen->ShowPL && screen->PL) screen->PL->Clear();
    if (screen->TimerUpdate) screen->TimerUpdate->Tag = std::to_string(scansecs);
  }
  r.ScanCounter = 0;
  scansecs = 1;
}

void GiveBackScanInterval() {
  RadioState& r = app().radio;
  r.ScanCounter = -1;
  std::optional<int16_t> kept;
  if (const SkinForm* screen = LoadedRadioScreen(); screen && screen->TimerUpdate)
    if (const std::optional<double> tag = num::StrictNumber(screen->TimerUpdate->Tag)) kept = num::ToInt16(*tag);
  app().shell.scansecs = kept.value_or(r.Search.ScanSecs);
}

void KeepListBeforeSearch() {
  PresetSearchState& s = app().radio.Search;
  s.Paths = app().player.PlaylistPaths;
  s.Titles = app().player.PlaylistTitles;
  s.PICodes = app().radio.PresetPICodes;
  s.Extras = app().radio.PresetExtras;
  s.Frequency = app().radio.RadioFreq;
  s.LastStepFrequency = 0;
  s.StillSteps = 0;
}

// A search that did not come to the band's end ends without saving: the
// list and the frequency are those from before it. A part of the band is
// no list to put over the user's presets.
void EndSearchUnsaved() {
  RadioState& r = app().radio;
  PresetSearchState& s = r.Search;
  WriteDebugLog("Radio: the station search ends without a new list: the presets and the frequency from before it "
                "are kept");
  bool keepDriver = false;
  ResetUSBRadio(keepDriver);
  app().command.PresetSearch = false;
  GiveBackScanInterval();
  app().player.PlaylistPaths = std::exchange(s.Paths, {});
  app().player.PlaylistTitles = std::exchange(s.Titles, {});
  r.PresetPICodes = std::exchange(s.PICodes, {});
  r.PresetExtras = std::exchange(s.Extras, {});
  if (app().player.PlaylistPaths.empty()) ClearPresets();
  if (s.Frequency > 0) RadioTune(s.Frequency, false);
  FillPresetList(false, true);
  SelectCurrentPreset();
}

// True when the search has to be ended: the tuner stood on one frequency
// for kSearchStillStepLimit steps in a row.
bool SearchGoesNowhere() {
  PresetSearchState& s = app().radio.Search;
  const int16_t now = app().radio.RadioFreq;
  if (now == s.LastStepFrequency && s.StillSteps > 0) {
    ++s.StillSteps;
  } else {
    s.LastStepFrequency = now;
    s.StillSteps = 1;
  }
  return s.StillSteps >= kSearchStillStepLimit;
}

void StoreStationFound() {
  RadioState& r = app().radio;
  const double last = PresetFrequency(PresetCount());
  if (last + kStationSpacing > r.RadioFreq) return;
  // Past the band's top the step would wrap round to its start.
  if (r.RadioFreq % 20 != 10 && !app().shell.allowallfreqs && r.RadioFreq < r.FMMaxFreq) {
    bool noWrap = false;
    RadioFineUp(noWrap);
  }
  if (r.RadioFreq <= r.FMMinFreq || r.RadioFreq >= r.FMMaxFreq) return;
  AppendPreset(std::to_string(r.RadioFreq), "Preset " + std::to_string(PresetCount() + 1), "&H0000", "");
  FillPresetList(true, false);
}

}  // namespace

void StartPresetSearch() {
  // A second start would take the emptied list and the lent interval for
  // the ones to give back.
  if (app().command.PresetSearch) return;
  RadioState& r = app().radio;
  if (app().shell.radiomode == 1) {
    bool keepDriver = true;
    ResetUSBRadio(keepDriver);
  }
  KeepListBeforeSearch();
  ClearPresets();
  FillPresetList(false, false);
  app().command.PresetSearch = true;
  RadioTune(r.FMMinFreq, false);
  LendScanInterval();
}

bool PresetSearchStep() {
  if (!app().command.PresetSearch) return false;
  const PresetSearchState& s = app().radio.Search;
  // A tuner found below the step before has come round past the band's
  // top: the band is done.
  if (s.StillSteps > 0 && app().radio.RadioFreq < s.LastStepFrequency) {
    FinishPresetSearch();
    return true;
  }
  if (SearchGoesNowhere()) {
    WriteDebugLog("WARNING! Radio: the station search ends: the tuner is on " + std::to_string(app().radio.RadioFreq) +
                  " after " + std::to_string(s.StillSteps) + " step(s) on " + std::to_string(s.LastStepFrequency));
    EndPresetSearchForStop();
    return true;
  }
  StoreStationFound();
  if (app().radio.RadioFreq >= app().radio.FMMaxFreq) {
    FinishPresetSearch();
    return true;
  }
  RadioSeekUp();
  return false;
}

void StopRadioScan() {
  const RadioState& r = app().radio;
  if (!app().command.PresetSearch) return;
  if (PresetCount() == 0 && r.RadioFreq == r.FMMinFreq) return;
  EndSearchUnsaved();
}

void FinishPresetSearch() {
  RadioState& r = app().radio;
  if (!app().command.PresetSearch) return;
  // A search that stored no station gives the old list back rather than
  // save an empty one over it.
  if (PresetCount() == 0) {
    EndSearchUnsaved();
    return;
  }
  bool keepDriver = false;
  ResetUSBRadio(keepDriver);
  app().command.PresetSearch = false;
  r.PresetIndex = 0;
  RadioNextPreset();
  GiveBackScanInterval();
  r.Search = PresetSearchState{};
  if (!r.LocalMode) SavePresets("");
}

void EndPresetSearchForStop() {
  if (app().command.PresetSearch) EndSearchUnsaved();
}

bool ToggleTrackScan() {
  RadioState& r = app().radio;
  r.PresetIndex = 0;
  r.ScanCounter = r.ScanCounter < 0 ? app().shell.scansecs - 1 : -1;
  return r.ScanCounter >= 0;
}

}  // namespace dw
