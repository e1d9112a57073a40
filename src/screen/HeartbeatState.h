#pragma once
// What the screen heartbeat keeps between ticks: one value for the whole
// program (HeartbeatState) and the gates of each screen (ScreenHeartbeat).
#include <cstdint>
#include <string>

#include "platform/loop/Clock.h"

namespace dw {

struct ScreenSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const ScreenSize&) const = default;
};

struct HeartbeatState {
  // The track title the heartbeat saw last.
  std::string LastTrackName;
  // Right and bottom edge of the work area, read again on every tick.
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  // The work area as last seen; the start-up sets it, and a change moves the
  // visualisation between embedded and full screen.
  ScreenSize KnownScreenSize;
  // The iGuidance window was found or a navigation voice is heard.
  bool IGuidanceActive = false;
  // Grows by 0.1 per tick while the GPS fix is valid; paces the ZIP lookup.
  double ZipLookupTimer = 0;
  // The place has been looked up once since the start: until then the first
  // valid fix looks it up at once rather than a whole interval later.
  bool ZipLookedUp = false;
  // The playing track's number as last sent to the car display program.
  int32_t TrackNumber = 0;
  // The wave-out volume (left channel) read on the last iGuidance tick.
  uint32_t WaveVolumeLast = 0;
  // An "opacityvisu" that is no opacity has been reported once.
  bool OpacityWarned = false;
};

// Each screen's own gates; times on the steady clock, the zero time at first.
struct ScreenHeartbeat {
  platform::SteadyTime LastRefreshTime{};
  platform::SteadyTime LastSecondTime{};
  // The radio frequency and programme-type switch this screen acted on last.
  int16_t LastSeenFrequency = 0;
  bool LastSeenPTY = false;
};

}  // namespace dw
