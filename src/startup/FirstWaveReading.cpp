/*
 * Keeps one volume reading in the start-up state for a single use.
 */
#include "startup/FirstWaveReading.h"

#include "playback/mixer/Mixer.h"
#include "shell/App.h"

namespace dw {

void TakeFirstWaveReading() { app().startup.FirstWaveReading = ReadWaveVolume(); }

std::optional<uint32_t> StartupWaveReading() {
  auto& kept = app().startup.FirstWaveReading;
  if (!kept) return ReadWaveVolume();
  // Copied out first, since the reset empties what the reference names.
  const std::optional<uint32_t> reading = *kept;
  kept.reset();
  return reading;
}

}  // namespace dw
