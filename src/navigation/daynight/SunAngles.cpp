/*
 * Trigonometry in degrees, angle reduction and a day count for sun computations; the degree
 * versions convert and rely on the radian functions below.
 */
#include "navigation/daynight/SunAngles.h"

#include <cmath>

namespace dw::sun {
namespace {

constexpr double kSunRadiansPerDegree = 0.017453292519943278;
constexpr double kSunDegreesPerRadian = 57.29577951308238;
constexpr double kSunPi = 3.14159265358979;

}  // namespace

double SinD(double x) { return std::sin(x * kSunRadiansPerDegree); }
double CosD(double x) { return std::cos(x * kSunRadiansPerDegree); }
double ACosD(double x) { return ACos(x) * kSunDegreesPerRadian; }
double ATan2D(double y, double x) { return ATan2(y, x) * kSunDegreesPerRadian; }

double Int(double x) { return std::floor(x); }

// The result lies above 0 and up to 360: -30 gives 330, while 0 and 720 give 360.
double Rev360(double x) {
  double r = x - 360.0 * Int(x / 360.0);
  if (r <= 0) r += 360.0;
  return r;
}

// Unlike std::atan2 this runs from -pi/2 to 3pi/2: y = -1, x = -1 gives 5pi/4. Both zero gives
// pi/2.
double ATan2(double y, double x) {
  if (x != 0) return std::atan(y / x) + (x < 0 ? kSunPi : 0.0);
  return y < 0 ? 3.0 * kSunPi / 2.0 : kSunPi / 2.0;
}

double ACos(double x) {
  const double root = SafeSqr(1.0 - x * x);
  // At |x| = 1 the root is 0: the arctangent of +-infinity is +-pi/2,
  // which gives 0 for 1 and pi for -1 as it should.
  const double quotient = root > 0 ? -x / root : (x > 0 ? -INFINITY : INFINITY);
  return std::atan(quotient) + 2.0 * std::atan(1.0);
}

double SafeSqr(double x) { return x > 0 ? std::sqrt(x) : 0.0; }

// The integer divisions must truncate. 1 January 2000 gives 734000 - 3500 + 30 + 1 - 730530 = 1,
// and the day before gives 0.
long DayNumber(int year, int month, int day) {
  const long y = year, m = month;
  return 367 * y - (7 * (y + (m + 9) / 12)) / 4 + (275 * m) / 9 + day - 730530;
}

}  // namespace dw::sun
