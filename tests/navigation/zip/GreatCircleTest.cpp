// Distances by the haversine formula in each unit, the "no position" second
// point and the unknown unit.
#include <gtest/gtest.h>

#include <string>

#include "navigation/zip/GreatCircle.h"

namespace dw::test {
namespace great_circle {

struct DistanceCase {
  double lat1, lon1, lat2, lon2;
  const char* unit;
  double expected;
  double tolerance;
};

TEST(GreatCircleDistance, UnitsCaseAndTheSpecialAnswers) {
  const DistanceCase cases[] = {
      {40, -75, 41, -75, "MI", 69.04, 0.01},
      {40, -75, 41, -75, "mi", 69.04, 0.01},
      {40, -75, 41, -75, "km", 111.1, 0.05},
      {40, -75, 41, -75, "KM", 111.1, 0.05},
      {40, -75, 41, -75, "M", 111125, 2},
      {40, -75, 41, -75, "ft", 364559, 10},
      {40, -75, 41, -75, "Yd", 121520, 4},
      {40, -75, 41, -75, "xx", -1, 0},
      {40, -75, 41, -75, "", -1, 0},
      {40, -75, 41, -75, "MI ", -1, 0},  // nothing is trimmed
      {40, -75, 0, 0, "MI", 0, 0},       // the second point 0, 0 means none
      {40, -75, 0, 0, "xx", 0, 0},
      {0, 0, 40, -75, "KM", 8730, 5},  // but the first point may be 0, 0
      {51.5, 0, 51.5, 0, "MI", 0, 0},
      {0, 0.5, 0, -179.5, "KM", 20002, 2},  // half way round: the arcsine's top
  };
  for (const DistanceCase& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.lat2) + "," + std::to_string(c.lon2));
    EXPECT_NEAR(GreatCircleDistance(c.lat1, c.lon1, c.lat2, c.lon2, c.unit), c.expected, c.tolerance);
  }
}

TEST(GreatCircleDistance, TheSmallRoutines) {
  EXPECT_DOUBLE_EQ(DegToRad(180), 3.14159265358979);
  EXPECT_NEAR(Haversine(0.25), 0.0612087190, 1e-9);  // sin^2(0.25)
  EXPECT_EQ(MinValue(1, 2), 1);
  EXPECT_EQ(MinValue(2, -1), -1);
  EXPECT_NEAR(ArcSin(1), 1.5707963267948966, 1e-15);
}

}  // namespace great_circle
}  // namespace dw::test
