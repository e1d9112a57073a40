#pragma once
// The value a slider code shows, on the scale 0 (empty) to 65536 (full):
// the active plug-ins are asked first (the last answer of 0 or more stands),
// then the built-in codes (any case) replace it, then a "vol" + separator +
// mixer source name and a "$name$" variable do. Every reading is taken
// afresh; a reading that fails (its owner missing, a zero divisor, a number
// that does not fit) leaves the result as it was: 0 or the plug-ins' answer.
// Nothing is clamped, nothing is logged, nothing is thrown.
#include <cstdint>
#include <string>

namespace dw {

// vertical: the slider runs up and down; the list codes then count from the
// top.
int32_t GetSliderValue(const std::string& code, bool vertical);

// A slider's value, and whether it shows the mixer when there is none: a
// mixer code ("master", "balance", "treble", "bass", "wave", "line", "cd",
// "aux", "synth", "vol" + name) that nothing could read. Such a slider is
// drawn in its disabled look.
struct SliderReading {
  int32_t value = 0;
  bool noMixer = false;
};
SliderReading ReadSliderValue(const std::string& code, bool vertical);

}  // namespace dw
