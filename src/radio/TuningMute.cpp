// Muting and forced mono.
#include "radio/Tuning.h"
#include "radio/TuningBackEnd.h"
#include "radio/TuningPrograms.h"
#include "shell/App.h"

namespace dw {

void RadioToggleMute() {
  RadioState& r = Radio();
  switch (RadioMode()) {
    case 0: PostToRadiator(kRadiatorMute); break;
    case 1:
    case 2:
    case 7:
      if (RadioDevice* tuner = OpenTuner()) tuner->SetMute(!r.RadioMuted);
      break;
    case 3: TypeIntoRadioWindow("m"); break;
    case 4:
    case 5: TellTunerHelper("mute"); break;
    case 6: TuningHooks().SharkMute(); break;
    case 8: r.RadioMuted ? TuningHooks().HDMuteOff() : TuningHooks().HDMuteOn(); break;
    default: break;
  }
  // Flipped last, because the tuner device and back end 8 derive the new state from the old flag.
  // The other back ends get a bare toggle, so there the flag only counts the calls.
  r.RadioMuted = !r.RadioMuted;
}

void RadioToggleMono() {
  RadioState& r = Radio();
  // Flipped first, unlike the mute flag, since SetMono below is passed the new value.
  r.RadioMono = !r.RadioMono;
  if (RadioMode() == 0) PostToRadiator(kRadiatorMono);
  if (RadioMode() == 2)
    if (RadioDevice* tuner = OpenTuner()) tuner->SetMono(r.RadioMono);
}

}  // namespace dw
