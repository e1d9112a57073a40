/*
 * Turns levels into decibel gains and the gains into one filter string; FilterChain takes the
 * levels as they are, and only Clamp limits them.
 */
#include "playback/Equalizer.h"

#include <algorithm>
#include <charconv>

namespace dw {
namespace {

// The classic ten band centres, in Hz.
constexpr std::array<int, Equalizer::kBands> kCentres{60, 170, 310, 600, 1000, 3000, 6000, 12000, 14000, 16000};

// Two decimals and "." under any locale.
std::string Fixed2(double v) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

int32_t Equalizer::Clamp(int64_t level) { return static_cast<int32_t>(std::clamp<int64_t>(level, 0, 63)); }

// Level 63 gives -12 dB, and the default 31 gives 0.5 * 24 / 63, about 0.19 dB rather than exactly
// 0.
double Equalizer::GainDb(int32_t level) { return (31.5 - level) * 24.0 / 63.0; }

std::string Equalizer::FilterChain() const {
  std::string chain = "lavfi=[volume=" + Fixed2(GainDb(preamp)) + "dB";
  // Band i is paired with kCentres[i], so both arrays must keep the same order; t=o with w=1 makes
  // each filter one octave wide.
  for (int i = 0; i < kBands; ++i)
    chain += ",equalizer=f=" + std::to_string(kCentres[static_cast<size_t>(i)]) +
             ":t=o:w=1:g=" + Fixed2(GainDb(bands[static_cast<size_t>(i)]));
  return chain + "]";
}

}  // namespace dw
