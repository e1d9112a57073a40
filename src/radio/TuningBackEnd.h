#pragma once
// What the tuning operations share: the back end in force, the tuner
// device's units, the preset matching the frequency.
#include <cstdint>

#include "radio/RadioState.h"
#include "radio/RadioTuner.h"

namespace dw {

// "radiomode".
int16_t RadioMode();
RadioState& Radio();
RadioHooks& TuningHooks();
// Back ends that tune AM and any frequency they are given: the text helper
// of back end 4, the radioSHARK program, the USB radio, the HD receiver.
bool TunesAnyFrequency(int16_t mode);
bool InFmBand(int32_t frequency);
// The radio card's frequency: 50 kHz steps (frequency / 5 rounded).
int64_t CardHz(int32_t frequency);
// Ends a running seek or frequency test (they watch SeekBusy) and lets
// them see it.
void EndSeek();
// Lets the loop run until the steady clock is one second past the start
// rounded to a whole second (half a second to a second and a half), or
// until a command that tunes clears SeekBusy.
void WaitForNextWholeSecond();
// Chooses the preset of the frequency tuned (the presets' own).
void SelectCurrentPreset();

}  // namespace dw
