#pragma once
// Day and night from the clock: the sunrise and sunset of today (from the
// GPS position, or the two fixed times of the settings), a transition
// window around each, and the gamma blend across a window.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/GammaTriple.h"

namespace dw {

// Sets DayNight to "sunrise", "day", "sunset" or "night" for the present
// local time and answers the minutes since the start of the transition
// window the time lies in (0 outside both). Each window reaches offset
// minutes either side of its event. `gammamode` 3 and 5 take the sun times
// at the last valid fix (the fixed times until there has been one this
// run); every other mode takes `gammadaytime` and `gammanighttime`. Times
// that are not "H:MM", or a day without sunrise or sunset, leave DayNight
// as it was and answer 0.
int32_t UpdateDayNight(double longitude, double latitude, int16_t offset, std::string& DayNight);

// The gamma for the present DayNight: during "sunset" minutes into the
// window move it from the day triple toward the night triple, during
// "sunrise" back; in 2 x offset minutes the whole way. "day" and any
// unknown state give the day triple, "night" the night triple. Halves
// round to the even neighbour.
GammaTriple BlendGamma(const GammaTriple& day, const GammaTriple& night, int32_t minutes, int16_t offset,
                       std::string_view DayNight);

// Minutes of the day of "H:MM" (hours may carry a fraction); nothing for
// any other text.
std::optional<double> ClockMinutes(std::string_view text);

// The UTC offset in hours for the local date, read from the zone data at
// most once a minute and again when the date changes.
double CurrentUtcOffsetHours();

}  // namespace dw
