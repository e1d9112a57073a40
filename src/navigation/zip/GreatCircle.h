#pragma once
// Distances on the earth's surface by the haversine formula, in the units a
// skin or a caller names, and the small routines it is built from.
#include <string_view>

namespace dw {

// Degrees to radians with pi taken as 3.14159265358979.
double DegToRad(double degrees);
// (1 - cos 2x) / 2: applied to half an angle it gives that angle's haversine.
double Haversine(double x);
double MinValue(double a, double b);
double ArcSin(double x);

// The great-circle distance between two positions in decimal degrees, in
// "MI", "FT", "YD", "KM" or "M" (any case): -1 for any other unit. A second
// position of exactly 0, 0 stands for "no position" and gives 0.
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2, std::string_view unit);

}  // namespace dw
