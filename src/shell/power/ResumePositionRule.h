#pragma once
// Which place closing and sleeping write to resume.ini.
#include <cstdint>

namespace dw {

// Whether resume.ini keeps the entry and position it holds rather than
// taking the player's: only while a source other than the music (5) was
// found active, whose start saved the music's place. Before any source was
// found (0) only the music can have played (started on the main menu, by
// the start command or resumed at start-up): its place is the one to keep.
inline bool KeepsRememberedPosition(int32_t activeSourceId) {
  constexpr int32_t kNoSourceYet = 0, kAudioSource = 5;
  return activeSourceId != kNoSourceYet && activeSourceId != kAudioSource;
}

}  // namespace dw
