#pragma once
// The navigation's share of the program-wide state.
#include "navigation/MapForm.h"
#include "navigation/daynight/DayNightState.h"
#include "navigation/gps/GpsState.h"
#include "navigation/mapmonkey/MapMonkeyState.h"
#include "navigation/sensors/SensorsState.h"
#include "navigation/serial/SerialState.h"
#include "navigation/zip/ZipState.h"

namespace dw {

struct NavigationState {
  // The map screen's form.
  MapForm frmMPT;
  // The serial ports and their devices.
  SerialState serial;
  // The GPS fix and its poll.
  GpsState gps;
  // The sensor boards, the hardware monitors and their readings.
  SensorsState sensors;
  // Day and night: the last fix, the UTC offset and the sun times kept.
  DayNightState daynight;
  // The ZIP table kept between nearest-place searches.
  ZipState zip;
  // The navigation program's link. Last, so that it is released first: its
  // object stops listening before the rest of the old state goes.
  MapMonkeyState mapmonkey;
};

}  // namespace dw
