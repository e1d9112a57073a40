#pragma once
// The player's pre-amp and ten equaliser bands, each 0..63 where a lower
// number is a higher gain (31.5 is flat), and the audio filter text that
// applies them.
#include <array>
#include <cstdint>
#include <string>

namespace dw {

struct Equalizer {
  static constexpr int kBands = 10;
  static constexpr int32_t kFlat = 31;  // the nearest whole level to 31.5

  int32_t preamp = kFlat;
  std::array<int32_t, kBands> bands{kFlat, kFlat, kFlat, kFlat, kFlat, kFlat, kFlat, kFlat, kFlat, kFlat};

  // Levels outside 0..63 are clamped.
  static int32_t Clamp(int64_t level);
  // The gain in dB of a level: (31.5 - level) * 24 / 63, +12 dB at 0.
  static double GainDb(int32_t level);
  // An lavfi filter chain: a volume step for the pre-amp, then one
  // peaking filter per band. Numbers are written with "." whatever the
  // locale.
  std::string FilterChain() const;

  bool operator==(const Equalizer&) const = default;
};

}  // namespace dw
