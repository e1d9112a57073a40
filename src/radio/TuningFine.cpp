// One channel up or down on the raster of the band tuned.
#include <cstdio>
#include <cstdlib>

#include "radio/Tuning.h"
#include "radio/TuningBackEnd.h"
#include "radio/TuningPrograms.h"
#include "radio/TuningRaster.h"
#include "shell/App.h"
#include "shell/Step.h"

namespace dw {
namespace {

// The frequency label alone, while a seek passes over the channels.
void ShowFrequencyLabel(int32_t freq) {
  const auto& set = app().screen.Services.refresh.SetLabelByTag;
  if (!set) return;
  char text[32];
  // 10110 is shown as 101.10.
  std::snprintf(text, sizeof text, "%.2f", freq / 100.0);
  set("frequence", text);
}

bool FineStepOn(bool up, bool& noWrap) {
  RadioState& r = Radio();
  const int16_t mode = RadioMode();
  if (!InFmBand(r.RadioFreq) && !TunesAnyFrequency(mode)) return false;
  const bool allowAll = app().shell.allowallfreqs;
  const FineStepResult step = FineStep(r.RadioFreq, up, noWrap, allowAll, r.FMMinFreq, r.FMMaxFreq);
  const int32_t f = step.frequency;
  // RadioFreq takes the new channel before the back end hears of it, so the RadioTune calls below
  // need force: without it they would find the frequency already tuned and do nothing.
  r.RadioFreq = static_cast<int16_t>(f);
  switch (mode) {
    case 0:
      // With all frequencies allowed the program makes its own fine step; otherwise it is sent the
      // exact channel.
      if (allowAll)
        PostToRadiator(up ? kRadiatorFineUp : kRadiatorFineDown);
      else
        PostToRadiator(kRadiatorTune, f);
      break;
    case 1:
      if (RadioDevice* tuner = OpenTuner()) tuner->SetFrequency(CardHz(f));
      // A noWrap step belongs to a seek passing over channels, so only the label follows and no
      // preset is chosen.
      if (noWrap)
        ShowFrequencyLabel(f);
      else
        SelectCurrentPreset();
      break;
    case 3: {
      // Near the program's own frequency its keypad keys step 50 kHz each.
      int32_t shown = 0;
      // If the caption's number does not fit, the call throws and shown stays 0; the distance is
      // then large and the frequency is tuned directly.
      Step("RadioFineUp", [&] { shown = GetRadioWindowFrequency(); });
      const int32_t d = std::abs(shown - f);
      if (d > 20) {
        RadioTune(f, true);
      } else if (d > 0) {
        std::string keys;
        // The count rounds up: from 10100 to 10110 d is 10, and (10 + 4) / 5 gives two keys.
        for (int32_t n = 0; n < (d + 4) / 5; ++n) keys += up ? "{ADD}" : "{SUBTRACT}";
        TypeIntoRadioWindow(keys);
      }
      break;
    }
    case 5: TellTunerHelper(up ? "fineup" : "finedn"); break;
    case 6: TuningHooks().SharkTuneStep(up ? 1 : 0, 2); break;
    default: RadioTune(f, true); break;
  }
  return step.moved;
}

}  // namespace

bool RadioFineUp(bool& noWrap) { return FineStepOn(true, noWrap); }
bool RadioFineDown(bool& noWrap) { return FineStepOn(false, noWrap); }

}  // namespace dw
