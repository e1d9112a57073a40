#pragma once
// Tuning, stepping, seeking and muting the FM/AM radio. Every operation
// speaks the language of the back end "radiomode" chooses: the tuner device
// (1 radio card, 2 card family with RDS, 7 USB radio), messages to the
// Radiator program (0), keys into the WinTV radio program (3), texts to the
// two tuner helpers (4, 5), the radioSHARK program (6) and the HD Radio
// receiver (8).
#include <cstdint>
#include <optional>
#include <string>

namespace dw {

// Tunes to freq (FM in 10 kHz units, AM in kHz) unless it is tuned already
// and force is off; then RadioFreq is freq and the matching preset chosen.
void RadioTune(int32_t freq, bool force);
// 1 MHz up or down, wrapping at the FM band's ends.
void RadioStepUp();
void RadioStepDown();
// One channel up or down; false when the step did not happen (outside the
// band this back end fine-steps, or at the band's end with noWrap).
bool RadioFineUp(bool& noWrap);
bool RadioFineDown(bool& noWrap);
void RadioSeekUp();
void RadioSeekDown();
// Both invert their flag (RadioMuted, RadioMono) whatever the back end does.
void RadioToggleMute();
void RadioToggleMono();

// The frequency the Radiator program's caption shows (0 when it shows
// none); throws when the number does not fit the 16-bit frequency, so the
// caller's step keeps the frequency it has.
int16_t GetRadiatorFrequency();
// The frequency the WinTV radio program's caption shows, likewise.
int16_t GetRadioWindowFrequency();

}  // namespace dw
