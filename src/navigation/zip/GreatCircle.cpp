/*
 * Converts both positions to radians, gets the angle between them from two haversine terms, and
 * scales it by the earth's radius in the asked unit.
 */
#include "navigation/zip/GreatCircle.h"

#include <cmath>
#include <string>

#include "shell/Text.h"

namespace dw {

namespace {

constexpr double kDistancePi = 3.14159265358979;

struct EarthRadius {
  const char* unit;
  double radius;
};

// The earth's radius in each unit the distance is asked in.
constexpr EarthRadius kEarthRadii[] = {
    {"MI", 3956}, {"FT", 20887680}, {"YD", 6962560}, {"KM", 6367}, {"M", 6367000},
};

}  // namespace

double DegToRad(double degrees) { return degrees * kDistancePi / 180; }

double Haversine(double x) { return (1 - std::cos(2 * x)) / 2; }

double MinValue(double a, double b) { return a < b ? a : b; }

double ArcSin(double x) { return std::asin(x); }

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2, std::string_view unit) {
  // Tested before the unit, so this answers 0 even when the unit is unknown.
  if (lat2 == 0 && lon2 == 0) return 0;
  const std::string upper = text::ToUpper(unit);
  double radius = -1;
  for (const EarthRadius& r : kEarthRadii)
    if (upper == r.unit) radius = r.radius;
  if (radius < 0) return -1;
  const double p1 = DegToRad(lat1), p2 = DegToRad(lat2);
  const double dLat = p2 - p1, dLon = DegToRad(lon2) - DegToRad(lon1);
  const double a = Haversine(dLat / 2) + std::cos(p1) * std::cos(p2) * Haversine(dLon / 2);
  // For nearly opposite points rounding can lift the root just above 1, where asin gives NaN,
  // hence the cap. One degree of latitude apart on one meridian, in MI: 3956 * 2 * 0.0087266,
  // about 69.05.
  return radius * 2 * ArcSin(MinValue(1, std::sqrt(a)));
}

}  // namespace dw
