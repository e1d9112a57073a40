#pragma once
// The tuner device behind back ends 1, 2 and 7 as the radio's start, stop
// and the default tuning reach it, and the mixer line the radio plays on.
#include <cstdint>

#include "radio/device/RadioDevice.h"

namespace dw {

// Back ends 1 (radio card), 2 (card family with RDS) and 7 (USB radio).
bool UsesTunerDevice(int16_t radiomode);
// The device when it is open, else nullptr: calls on a missing tuner do
// nothing.
RadioDevice* OpenTuner();
// The device "radiodevice" names, made when there is none yet; nullptr
// when no device answers (told once in the log for each setting).
RadioDevice* TunerDevice();
// TunerDevice, opened; false when no device answers.
bool OpenTunerDevice();

// A tuner device that went away while the radio played (unplugged, or
// given up after a seek that never returned) is opened again, tuned to the
// radio's frequency and muted as the radio is; false when it is not there.
bool ReopenLostTuner(int16_t radiomode);

// The radio's mixer line ("radioline", when one is set) muted or unmuted:
// its mute is toggled when it is not so already.
void SetRadioLineMute(bool mute);

}  // namespace dw
