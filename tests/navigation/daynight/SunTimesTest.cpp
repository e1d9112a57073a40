// The sun-time computation: its angle helpers' branches and range rules,
// the day count across the year boundary of its formula, and sunrise and
// sunset against an independent reference (NOAA's published solar
// formulas, tools/nav/noaa_sun_times.py) for five places on both
// solstices, both equinoxes and a winter day, plus the polar cases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "navigation/daynight/DayNight.h"
#include "navigation/daynight/SunAngles.h"
#include "navigation/daynight/SunRiseSet.h"

namespace dw {
namespace {

TEST(SunAngles, Rev360BringsAnglesAboveZeroUpTo360) {
  struct Case { double in, out; };
  for (const Case& c : {Case{0, 360}, Case{-30, 330}, Case{725, 5}, Case{360, 360}, Case{-360, 360},
                        Case{359.5, 359.5}, Case{-725, 355}, Case{0.25, 0.25}})
    EXPECT_DOUBLE_EQ(sun::Rev360(c.in), c.out) << c.in;
}

TEST(SunAngles, ArcTangentCoversMinus90To270Degrees) {
  struct Case { double y, x, degrees; };
  for (const Case& c : {Case{1, 1, 45}, Case{1, -1, 135}, Case{-1, -1, 225}, Case{-1, 1, -45}, Case{1, 0, 90},
                        Case{0, 0, 90}, Case{-1, 0, 270}, Case{0, -1, 180}})
    EXPECT_NEAR(sun::ATan2D(c.y, c.x), c.degrees, 1e-9) << c.y << "," << c.x;
}

TEST(SunAngles, ArcCosineAndSafeRoot) {
  struct Case { double x, degrees; };
  for (const Case& c : {Case{1, 0}, Case{-1, 180}, Case{0, 90}, Case{0.5, 60}, Case{-0.5, 120}})
    EXPECT_NEAR(sun::ACosD(c.x), c.degrees, 1e-9) << c.x;
  EXPECT_EQ(sun::SafeSqr(-4), 0);
  EXPECT_EQ(sun::SafeSqr(0), 0);
  EXPECT_DOUBLE_EQ(sun::SafeSqr(2.25), 1.5);
  EXPECT_NEAR(sun::SinD(30), 0.5, 1e-12);
  EXPECT_NEAR(sun::CosD(60), 0.5, 1e-12);
  EXPECT_EQ(sun::Int(-0.5), -1);
}

TEST(SunAngles, DayNumberCountsTheYearFromMarch) {
  // January and February belong to the year before in the month term:
  // Int((1 + 9) / 12) = 0, in March Int(12 / 12) = 1.
  EXPECT_EQ(sun::DayNumber(2000, 1, 1), 1);
  EXPECT_EQ(sun::DayNumber(2000, 3, 1), 61);
  EXPECT_EQ(sun::DayNumber(2001, 1, 1), 367);
  EXPECT_EQ(sun::DayNumber(2026, 1, 15), 9512);  // 26 years, 7 of them leap, 14 days
  EXPECT_EQ(sun::DayNumber(2026, 3, 1) - sun::DayNumber(2026, 2, 28), 1);
  EXPECT_EQ(sun::DayNumber(2024, 3, 1) - sun::DayNumber(2024, 2, 29), 1);
}

struct ReferenceDay {
  std::string place;
  double latitude = 0, longitude = 0, offset = 0;
  int year = 0, month = 0, day = 0;
  double sunrise = 0, sunset = 0;
};

std::vector<ReferenceDay> ReadReference() {
  std::ifstream in(std::string(DW_SOURCE_DIR) + "/tests/fixtures/daynight/noaa_sun_times.csv");
  std::vector<ReferenceDay> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    ReferenceDay r;
    std::getline(row, r.place, ',');
    char sep;
    row >> r.latitude >> sep >> r.longitude >> sep >> r.offset >> sep >> r.year >> sep;
    row >> r.month >> sep >> r.day >> sep >> r.sunrise >> sep >> r.sunset;
    out.push_back(r);
  }
  return out;
}

// Minutes apart on the clock face, so that 23:59 and 0:01 are 2 apart.
double ClockDistance(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 1440.0);
  return std::min(d, 1440.0 - d);
}

TEST(SunRiseSet, WithinThreeMinutesOfTheReference) {
  const std::vector<ReferenceDay> days = ReadReference();
  ASSERT_EQ(days.size(), 25u) << "five places on five days";
  for (const ReferenceDay& r : days) {
    const std::string times = SunRiseSet(r.year, r.month, r.day, r.longitude, r.latitude, r.offset, 0);
    const size_t comma = times.find(',');
    ASSERT_NE(comma, std::string::npos) << r.place << " " << times;
    const auto rise = ClockMinutes(times.substr(0, comma));
    const auto set = ClockMinutes(times.substr(comma + 1));
    ASSERT_TRUE(rise && set) << r.place << " " << times;
    const std::string where = r.place + " " + std::to_string(r.month) + "/" + std::to_string(r.day) + " " + times;
    EXPECT_LE(ClockDistance(*rise, r.sunrise), 3.0) << where << " sunrise, reference " << r.sunrise;
    EXPECT_LE(ClockDistance(*set, r.sunset), 3.0) << where << " sunset, reference " << r.sunset;
  }
}

TEST(SunRiseSet, TextKeepsUnwrappedAndFractionalHours) {
  // Boulder in summer on UTC: the sunset lies past midnight UT.
  const std::string utc = SunRiseSet(2026, 6, 21, -105.2705, 40.015, 0, 0);
  EXPECT_THAT(utc, ::testing::MatchesRegex("11:[0-9][0-9],26:[0-9][0-9]"));
  // Kolkata's half hour stays in the hour figure: sunrise near 6:22 is
  // 0:52 UT, written "5.5:52".
  const std::string kolkata = SunRiseSet(2026, 1, 15, 88.3639, 22.5726, 5.5, 0);
  EXPECT_THAT(kolkata, ::testing::MatchesRegex("5\\.5:[0-9][0-9],16\\.5:[0-9][0-9]"));
  // Extra hours add to the offset; minutes below 10 have two digits.
  const std::string london = SunRiseSet(2026, 6, 21, -0.1278, 51.5074, 0, 1);
  EXPECT_THAT(london, ::testing::MatchesRegex("4:[0-5][0-9],21:[0-5][0-9]"));
}

TEST(SunRiseSet, PolarDayAndNightHaveNoSunriseOrSunset) {
  EXPECT_EQ(SunRiseSet(2026, 6, 21, 15.6, 78.0, 1, 0), "No sunrise,No sunset");
  EXPECT_EQ(SunRiseSet(2026, 12, 21, 15.6, 78.0, 1, 0), "No sunrise,No sunset");
  EXPECT_EQ(SunRiseSet(2026, 6, 21, 0, -80.0, 0, 0), "No sunrise,No sunset");
  EXPECT_EQ(SunRiseSet(2026, 6, 21, 0, NAN, 0, 0), "No sunrise,No sunset");
  EXPECT_EQ(SunRiseSet(2026, 6, 21, 0, 90, 0, 0), "No sunrise,No sunset");
}

}  // namespace
}  // namespace dw
