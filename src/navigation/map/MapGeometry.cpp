/*
 * Computes distances and bearings between points given in degrees, on a sphere of one fixed
 * radius. Angles become radians first; the functions share only constants and keep no state.
 */
#include "navigation/map/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dw {
namespace {

constexpr double kGeoRadians = std::numbers::pi / 180.0;

}  // namespace

double GreatCircleKm(GeoPoint a, GeoPoint b) {
  const double dLat = (b.lat - a.lat) * kGeoRadians;
  const double dLon = (b.lon - a.lon) * kGeoRadians;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(a.lat * kGeoRadians) * std::cos(b.lat * kGeoRadians) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can lift the root just above 1 for opposite points, and asin would then give NaN.
  return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

double BearingDegrees(GeoPoint a, GeoPoint b) {
  const double la = a.lat * kGeoRadians, lb = b.lat * kGeoRadians;
  const double dLon = (b.lon - a.lon) * kGeoRadians;
  const double y = std::sin(dLon) * std::cos(lb);
  const double x = std::cos(la) * std::sin(lb) - std::sin(la) * std::cos(lb) * std::cos(dLon);
  const double deg = std::atan2(y, x) / kGeoRadians;
  // atan2 answers -180 to 180. Adding 360 first keeps the remainder from going negative: -90
  // becomes 270, while 90 becomes 450 and then 90 again.
  return std::fmod(deg + 360.0, 360.0);
}

double KmInUnits(double km, int units) { return units == 1 ? km : km / kKmPerMile; }

double SegmentDistanceKm(GeoPoint p, GeoPoint a, GeoPoint b) {
  // Kilometres east and north of p.
  const double kx = std::cos(p.lat * kGeoRadians) * kEarthRadiusKm * kGeoRadians;
  const double ky = kEarthRadiusKm * kGeoRadians;
  const double ax = (a.lon - p.lon) * kx, ay = (a.lat - p.lat) * ky;
  const double bx = (b.lon - p.lon) * kx, by = (b.lat - p.lat) * ky;
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  // t is how far along a-b the point nearest p lies, clamped to the ends; a segment of no length
  // uses a. With a = (-1, 1) and b = (3, 1), t = 4 / 16 = 0.25, the nearest point is (0, 1) and
  // the distance is 1.
  const double t = len2 > 0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(ax + t * dx, ay + t * dy);
}

}  // namespace dw
