#pragma once
// One step up or down of a mixer line's volume, in percent: by the step
// table of voltable.ini when it has two rows or more, else by fixed rules
// (5 percent above 10 percent, 1 below).
#include <cstdint>

namespace dw {

// Steps the line at position (-1 every line); a muted line is unmuted
// first. Then the wave-out volume is read anew.
void VolumeStep(int32_t position, bool down);

// Keeps a wave-out volume reading as the level a navigation voice prompt is
// measured against.
void NoteWaveVolume(uint32_t reading);

}  // namespace dw
