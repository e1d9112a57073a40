#pragma once
// Gamma percentages per channel, as the gamma ramp takes them: the day and
// the night look, and the blend between them during a sunrise or sunset.
#include <cstdint>

namespace dw {

struct GammaTriple {
  int16_t red = 0;
  int16_t green = 0;
  int16_t blue = 0;
  bool operator==(const GammaTriple&) const = default;
};

}  // namespace dw
