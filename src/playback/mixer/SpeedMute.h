#pragma once
// The mute toggle of a mixer line. On the master line, while speed-dependent
// volume with muting is on ("speedatt" and "speedattmute"), repeated toggles
// run through three states: muted (the speed rule goes on), unmuted with the
// speed rule suspended, unmuted with the speed rule running again.
#include <cstdint>

namespace dw {

// Toggles the line at position (0 the master; -1 every line).
void ApplySpeedMute(int32_t position);

}  // namespace dw
