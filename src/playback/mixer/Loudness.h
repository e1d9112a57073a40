#pragma once
// Loudness: at low master volumes the player's ten equaliser bands are
// raised by the amounts of DynEQ.ini, fading out linearly between "minvol"
// and "maxvol" percent of the master volume.
#include <cstdint>

namespace dw {

// Sets the ten bands' boosts for that master volume (0 to 65535; 65536
// takes the whole boost away). Each call first takes back the boost of the
// call before, so the user's own band values come back when the boost ends.
void ApplyLoudness(int32_t volume);

}  // namespace dw
