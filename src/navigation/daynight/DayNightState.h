#pragma once
// What the day/night computation keeps between screen refreshes: the last
// valid GPS position, the UTC offset read from the zone data (at most once
// a minute, and again when the date turns) and the sun times of the day
// and place last asked for.
#include <string>

#include "platform/loop/Clock.h"

namespace dw {

struct DayNightState {
  // A fix has been valid at least once this run; its last position.
  bool FixSeen = false;
  double FixLon = 0;
  double FixLat = 0;

  // The UTC offset in hours, read at OffsetReadAt for that local date.
  bool OffsetKnown = false;
  platform::SteadyTime OffsetReadAt{};
  int OffsetYear = 0, OffsetMonth = 0, OffsetDay = 0;
  double OffsetHours = 0;
  // The "no such zone" warning is written once a run.
  bool ZoneWarned = false;

  // The sun times last computed and what they were computed for.
  bool SunKnown = false;
  int SunYear = 0, SunMonth = 0, SunDay = 0;
  double SunLon = 0, SunLat = 0, SunOffset = 0;
  std::string SunTimes;
};

}  // namespace dw
