#pragma once
// Sunrise and sunset of one day at one place, as local clock text.
#include <string>

namespace dw {

// "H:MM,H:MM" (sunrise, sunset) for the date at longitude and latitude
// (degrees, west and south negative), shifted by utcOffsetHours plus
// extraHours. Hours are not wrapped: a sunset past midnight reads "24:10",
// one before midnight UT for a zone east of it may come out negative
// before the offset is added; a fractional offset gives a fractional hour
// ("10.5:23"). Minutes are cut, not rounded. A day on which the sun does
// not cross the horizon (polar day or night) gives "No sunrise,No sunset".
std::string SunRiseSet(int year, int month, int day, double longitude, double latitude, double utcOffsetHours,
                       double extraHours);

}  // namespace dw
