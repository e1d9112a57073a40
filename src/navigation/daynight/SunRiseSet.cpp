// The sun's position for the day at 0 h UT from its mean orbit, then the
// hour angle at which its upper edge, lifted by refraction (-0.833
// degrees), meets the horizon. The declination is taken once, at 0 h UT,
// which keeps the times within about two minutes at middle latitudes.
#include "navigation/daynight/SunRiseSet.h"

#include <cmath>
#include <cstdio>

#include "navigation/daynight/SunAngles.h"

namespace dw {
namespace {

using namespace sun;

double WithinCircle(double x) { return x < 0 || x > 360 ? Rev360(x) : x; }

// Whole hours as a plain number, a fractional figure as its shortest text.
std::string HourText(double hours) {
  char buffer[40];
  if (hours == std::floor(hours) && std::fabs(hours) < 1e15)
    std::snprintf(buffer, sizeof buffer, "%.0f", hours);
  else
    std::snprintf(buffer, sizeof buffer, "%.15g", hours);
  return buffer;
}

std::string ClockText(double t, double shiftHours) {
  const double minutes = Int(60.0 * (t - Int(t)));
  const double hours = Int(t) + shiftHours;
  char mm[8];
  std::snprintf(mm, sizeof mm, "%02d", static_cast<int>(minutes));
  return HourText(hours) + ":" + mm;
}

}  // namespace

std::string SunRiseSet(int year, int month, int day, double longitude, double latitude, double utcOffsetHours,
                       double extraHours) {
  const double d = static_cast<double>(DayNumber(year, month, day));
  // Orbital elements of the sun for the day.
  const double w = 282.9404 + 4.70935E-5 * d;
  const double e = 0.016709 - 1.151E-9 * d;
  const double M = Rev360(356.0470 + 0.9856002585 * d);
  const double ecl = 23.4393 - 3.563E-7 * d;
  const double L = WithinCircle(M + w);

  // Eccentric anomaly, then the true anomaly and distance.
  const double E = M + (180.0 / 3.14159265358979) * e * SinD(M) * (1.0 + e * CosD(M));
  double x = CosD(E) - e;
  double y = SinD(E) * SafeSqr(1.0 - e * e);
  const double r = SafeSqr(x * x + y * y);
  const double v = ATan2D(y, x);
  const double lon = WithinCircle(v + w);

  // Ecliptic to equatorial coordinates.
  x = r * CosD(lon);
  y = r * SinD(lon);
  const double ye = y * CosD(ecl);
  const double ze = y * SinD(ecl);
  const double RA = ATan2D(ye, x);
  const double Decl = ATan2D(ze, SafeSqr(x * x + ye * ye));

  // The sun's transit in hours UT, and the half day it stays up.
  const double G = WithinCircle(L + 180.0);
  double T = (RA - G - longitude) / 15.0;
  if (T < 0) T += 24.0;
  const double q = (SinD(-0.833) - SinD(latitude) * SinD(Decl)) / (CosD(latitude) * CosD(Decl));
  if (!(q > -1.0 && q < 1.0)) return "No sunrise,No sunset";
  const double H = ACosD(q) / 15.0;
  const double shift = utcOffsetHours + extraHours;
  return ClockText(T - H, shift) + "," + ClockText(T + H, shift);
}

}  // namespace dw
