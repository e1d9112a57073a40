#pragma once
// Day and night brightness through the display's gamma ramp. The ramp read
// at start-up is kept; every change is computed from it, and it is written
// back at shutdown. Without a gamma device (no X server: Wayland, bare KMS,
// headless) there is no gamma here: nothing is kept, nothing changes, and no
// log line is written.
#include <cstdint>

#include "platform/display/GammaDevice.h"

namespace dw {

// Keeps the display's ramp as the saved one. A ramp of all zeros (what
// virtual servers and some drivers report) is not kept: writing it back
// would black the display out.
void SaveGamma();

// Writes the saved ramp back to the display.
void RestoreGamma();

// Sets the ramp made from the saved one: each argument halved (halves to
// even) is a percentage p per channel; p < 0 darkens toward 0, p > 0
// brightens toward 65535. Successive calls do not add up.
void SetGamma(int16_t red, int16_t green, int16_t blue);

// The ramp SetGamma writes for these arguments. Arguments beyond +-201 pass
// 100 %; their entries are clamped to 0..65535.
platform::GammaRamp GammaRampFor(const platform::GammaRamp& saved, int16_t red, int16_t green, int16_t blue);

}  // namespace dw
