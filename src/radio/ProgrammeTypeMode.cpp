// Programme-type mode on the radio screen's list and its station search.
#include "radio/ProgrammeTypeMode.h"

#include <algorithm>
#include <chrono>

#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"

#include "radio/Presets.h"
#include "radio/RdsValues.h"
#include "radio/Tuning.h"
#include "radio/TuningBackEnd.h"
#include "screen/ScreenState.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

bool KeepsProgrammeTypeMode(int16_t mode) { return mode == 2 || mode == 8; }

// The radio screen's play list when it is the current screen and shows it.
TouchList* RadioScreenPlayList() {
  if (app().screen.CurScreen != "radio_player.skin") return nullptr;
  SkinForm* screen = CurrentScreenHandle().Get();
  return screen && screen->ShowPL && screen->PL ? screen->PL : nullptr;
}

void ShowProgrammeTypes(TouchList& pl) {
  const RadioState& r = Radio();
  pl.Clear();
  for (size_t code = 1; code < r.PTYNames.size(); ++code)
    if (!r.PTYNames[code].empty()) pl.AddItem(r.PTYNames[code]);
  pl.CenterList();
  pl.SetValue(0);
  for (int32_t row = 0; row <= pl.Max(); ++row)
    if (pl.GetItem(row) == r.RadioPTYText) {
      pl.SetValue(row);
      break;
    }
}

void ShowPresetsAgain(TouchList& pl) {
  SelectCurrentPreset();
  if (Radio().PresetIndex <= 0) pl.SetValue(pl.Max());
  FillPresetList(false, true);
}

void UnmuteWhenMuted() {
  if (Radio().RadioMuted) RadioToggleMute();
}

// The search is over: the frequency of the band's end reached, or a seek
// that wrapped went past where the search began.
bool SearchExhausted() {
  const RadioState& r = Radio();
  if (r.RadioFreq >= r.FMMaxFreq || r.RadioFreq <= r.FMMinFreq) return true;
  if (!r.PTYSearchFrom) return false;
  return r.SeekUpward ? r.RadioFreq <= *r.PTYSearchFrom : r.RadioFreq >= *r.PTYSearchFrom;
}

std::string SelectedProgrammeType() {
  SkinForm* screen = CurrentScreenHandle().Get();
  return screen && screen->PL ? screen->PL->Text() : std::string();
}

void EndProgrammeTypeSearch() {
  RadioState& r = Radio();
  UnmuteWhenMuted();
  r.SeekBusy = false;
  r.PTYSearchFrom.reset();
}

}  // namespace

void RefreshRadioDisplay() {
  RadioState& r = Radio();
  TouchList* pl = KeepsProgrammeTypeMode(RadioMode()) ? RadioScreenPlayList() : nullptr;
  if (!pl) {
    r.RDSPTY = false;
    return;
  }
  if (r.RDSPTY)
    ShowProgrammeTypes(*pl);
  else
    ShowPresetsAgain(*pl);
}

void RadioScanStep() {
  RadioState& r = Radio();
  if (r.RDSPTY) {
    r.SeekBusy = true;
    WaitForNextWholeSecond();
    // A command that tuned ended the search during the wait.
    if (r.SeekBusy && r.RDSPTY) {
      ReadRDSDecoder();
      if (SelectedProgrammeType() == r.RadioPTYText || SearchExhausted()) return EndProgrammeTypeSearch();
      return r.SeekUpward ? RadioSeekUp() : RadioSeekDown();
    }
  }
  EndProgrammeTypeSearch();
}

void RegisterProgrammeTypeWords(WordTable& words) {
  words.Add("pty", [](std::string&, ScreenHandle, bool&) {
    RadioState& r = Radio();
    r.RDSPTY = !r.RDSPTY;
    r.PTYSearchFrom.reset();
    return StageResult::Done;
  });
}

void InstallProgrammeTypeMode() {
  RadioLink& heartbeat = app().screen.Services.radio;
  heartbeat.RefreshRadioDisplay = RefreshRadioDisplay;
  heartbeat.RadioScanStep = RadioScanStep;
}

}  // namespace dw
