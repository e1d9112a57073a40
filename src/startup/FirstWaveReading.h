#pragma once
// The start-up's reading of the wave-out volume, taken in main() before the
// player's library starts loading on its own thread. alsa-lib opens itself
// with dlopen at every mixer open, and the dynamic loader's lock is held for
// the whole of that library's load (over two hundred libraries): read at its
// place in the start-up, the volume would wait for all of it.
#include <cstdint>
#include <optional>

namespace dw {

// Reads the first wave-out device's volume now and keeps it for the start-up.
void TakeFirstWaveReading();

// The kept reading, once (it is dropped when taken); without one, a fresh
// reading. A restart in the same process reads afresh.
std::optional<uint32_t> StartupWaveReading();

}  // namespace dw
