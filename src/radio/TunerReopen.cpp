// Finding a lost tuner device again when the radio screen is shown anew.
#include "radio/RadioTuner.h"
#include "radio/Tuning.h"
#include "shell/App.h"

namespace dw {

bool ReopenLostTuner(int16_t radiomode) {
  RadioState& r = app().radio;
  // The radioSHARK (6) is a tuner device too.
  const bool usesDevice = UsesTunerDevice(radiomode) || radiomode == 6;
  if (!usesDevice || !r.RadioPowered || !r.Device || r.Device->IsOpen()) return false;
  if (!r.Device->Open()) return false;
  r.Device->SetMute(r.RadioMuted);
  if (r.RadioFreq > 0) RadioTune(r.RadioFreq, true);
  return true;
}

}  // namespace dw
