#pragma once
// The idle fading's values from ScreenSaver.ini, with the values they hold
// before the file is read. The start-up reads the file; the heartbeat reads
// them and moves IdleOpacity.
#include <cstdint>

namespace dw {

struct ScreenSaverValues {
  // The idle count at which the fading stops.
  int16_t secondstofade = 60;
  // Seconds between two fading steps.
  int16_t fadeinterval = 10;
  // The opacity, 0 to 255, that the fading moves towards.
  int16_t maxopacity = 100;
  // Fade the visualisation window in while idle.
  bool fadeonidle = false;
  // Steps of the idle fade, worked out from the two values above.
  int16_t FadeSteps = 6;
  // The idle fade's current opacity.
  uint8_t IdleOpacity = 40;
};

}  // namespace dw
