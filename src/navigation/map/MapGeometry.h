#pragma once
// Distances and bearings on the earth's surface, for the simulated map.
namespace dw {

struct GeoPoint {
  double lat = 0;
  double lon = 0;
};

inline constexpr double kEarthRadiusKm = 6371.0;
inline constexpr double kKmPerMile = 1.609344;

// Great-circle distance in kilometres.
double GreatCircleKm(GeoPoint a, GeoPoint b);
// Initial bearing from a to b in degrees, 0 north, clockwise, 0..360.
double BearingDegrees(GeoPoint a, GeoPoint b);
// Kilometres in the map's unit: 1 kilometres, otherwise miles.
double KmInUnits(double km, int units);
// Shortest distance in kilometres from p to the segment a-b (flat near p).
double SegmentDistanceKm(GeoPoint p, GeoPoint a, GeoPoint b);

}  // namespace dw
