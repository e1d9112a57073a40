#pragma once
// The idle fading's settings from ScreenSaver.ini, with the values they hold
// before the file is read. The start-up reads the file; the heartbeat only
// reads these.
#include <cstdint>

namespace dw {

struct ScreenSaverSettings {
  // The idle count at which the fading stops.
  int32_t secondstofade = 60;
  // Seconds between two fading steps.
  int32_t fadeinterval = 10;
  // The opacity, 0 to 255, that the fading moves towards.
  int32_t maxopacity = 100;
  // Fade the visualisation window in while idle.
  bool fadeonidle = false;
  // secondstofade / fadeinterval, rounded.
  int32_t FadeSteps = 6;
};

}  // namespace dw
