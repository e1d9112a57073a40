// Seeking the next station up or down.
#include <chrono>
#include <cmath>

#include "radio/Tuning.h"
#include "radio/TuningBackEnd.h"
#include "radio/TuningPrograms.h"
#include "radio/TuningRaster.h"
#include "radio/PresetScan.h"
#include "radio/RdsDecoder.h"
#include "shell/App.h"
#include "shell/Helpers.h"
#include "shell/Numbers.h"

namespace dw {
namespace {

// The radio card seeks by fine steps with its line muted, a tenth of a
// second on each, until it hears stereo, reaches the band's end or a tune
// ends the seek (by clearing SeekBusy).
void SeekOnCard(bool up) {
  RadioState& r = Radio();
  SetRadioLineMute(true);
  r.SeekBusy = true;
  while (r.SeekBusy) {
    bool noWrap = true;
    r.SeekBusy = up ? RadioFineUp(noWrap) : RadioFineDown(noWrap);
    WaitSeconds(0.1);
    RadioDevice* tuner = OpenTuner();
    if (tuner && tuner->Stereo()) break;
  }
  r.SeekBusy = false;
  SetRadioLineMute(false);
  SelectCurrentPreset();
}

// The card family's own search, muted, down to the signal level
// "seeklevel" asks for (× 16 as one byte, on the device's 0 to 65535 scale).
// A search that finds nothing ends on the band's end.
void SeekOnRdsCard(bool up) {
  RadioState& r = Radio();
  if (!r.RadioMuted) RadioToggleMute();
  RadioDevice* tuner = OpenTuner();
  if (!tuner) return;
  const int32_t level = static_cast<uint8_t>(app().shell.seeklevel * 16) * 257;
  RdsStop();
  int64_t hz = tuner->Seek(up, level);
  // The seek let the loop run: the radio may have been left meanwhile.
  tuner = OpenTuner();
  if (!tuner) return RdsStart();
  const int32_t found = static_cast<int32_t>(std::lround(hz / 10'000.0));
  if (hz <= 0 || !InFmBand(found)) hz = int64_t{up ? r.FMMaxFreq : r.FMMinFreq} * 10'000;
  tuner->SetFrequency(hz);
  WaitSeconds(0.05);
  if (const int64_t now = tuner->Frequency(); now > 0)
    if (const auto freq = num::ToInt16(now / 10'000.0)) r.RadioFreq = *freq;
  RdsStart();
}

// The USB radio's seek answers the station in kHz; going up past the band's
// end it wraps, which ends a running preset search.
void SeekOnUsbRadio(bool up) {
  RadioState& r = Radio();
  RadioDevice* tuner = OpenTuner();
  if (!tuner) return;
  RdsStop();
  const int32_t found = HzToRadioUnits(tuner->Seek(up, 0));
  RdsStart();
  if (found <= 0) return;
  if (up && found < r.RadioFreq && app().command.PresetSearch) {
    FinishPresetSearch();
    // The search's end tuned the frequency it keeps (its first preset).
    if (!app().command.PresetSearch) return;
  }
  r.RadioFreq = static_cast<int16_t>(found);
  SelectCurrentPreset();
}

void Seek(bool up) {
  RadioState& r = Radio();
  r.SeekUpward = up;
  const int32_t from = r.RadioFreq;
  switch (RadioMode()) {
    case 0:
      r.SeekBusy = true;
      PostToRadiator(up ? kRadiatorSeekUp : kRadiatorSeekDown);
      break;
    case 1: SeekOnCard(up); break;
    case 2: SeekOnRdsCard(up); break;
    case 3: TypeIntoRadioWindow(up ? "{HOME}" : "{END}"); break;
    case 4:
      if (r.RadioFreq > kAmHighest) {
        TellTunerHelper(up ? "seekup" : "seekdn");
      } else {
        // The helper seeks FM only: AM goes on by 100 kHz.
        int32_t next = r.RadioFreq + (up ? 100 : -100);
        if (next > kAmHighest) next = kAmLowest;
        if (next < kAmLowest) next = kAmHighest;
        RadioTune(next, true);
      }
      break;
    case 5: TellTunerHelper(up ? "seekup" : "seekdn"); break;
    case 6: TuningHooks().SharkSeek(); break;
    case 7: SeekOnUsbRadio(up); break;
    case 8: TuningHooks().HDSeek(up); break;
    default: break;
  }
  if (r.RDSPTY) {
    // The first seek of a programme-type search: where it began.
    if (!r.PTYSearchFrom) r.PTYSearchFrom = from;
    r.PTYSeekPending = true;
  } else if (r.RadioMuted)
    RadioToggleMute();
}

}  // namespace

void RadioSeekUp() { Seek(true); }
void RadioSeekDown() { Seek(false); }

}  // namespace dw
