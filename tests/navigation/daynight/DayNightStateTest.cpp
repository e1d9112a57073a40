// The day/night state as the screen refresh asks for it (through the
// installed refresh services), on the fake clock: the fixed times and
// their windows, the sun times at the last valid fix, the gamma blend,
// the UTC offset from the zone data with TZ honoured and read at most
// once a minute, and bad settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "navigation/daynight/DayNight.h"
#include "navigation/daynight/LocalUtcOffset.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/AppFixture.h"
#include "support/DebugLogTexts.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "values/RefreshState.h"

namespace dw {
namespace {

using namespace std::chrono_literals;

class DayNightState : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    SettingsValues& s = app().shell;
    s.gammamode = 2;
    s.gammadaytime = "06:15";
    s.gammanighttime = "17:30";
    s.gpsgammamodeoffset = 30;
    At(2026, 3, 10, 12, 0);
  }
  void TearDown() override {
    AppTest::TearDown();
    ::tzset();  // the zone of the environment put back
  }
  void At(int year, int month, int day, int hour, int minute) {
    platform::LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    platform.Clock().SetLocal(t);
  }
  void At(int hour, int minute) { At(2026, 3, 10, hour, minute); }
  // The refresh's call: the state it leaves and the minutes it answers.
  std::string Evaluate(int16_t offset, double lon = 0, double lat = 0) {
    minutes = app().values.Refresh.Services.UpdateDayNight(lon, lat, offset);
    return app().values.Refresh.DayNight;
  }
  std::vector<std::string> Warnings() const {
    return test::TextsStarting(test::DebugLogTexts(dir.Read("debug.txt")), "WARNING! DAYNIGHT: ");
  }
  GammaTriple Blend(int32_t m) {
    return app().values.Refresh.Services.BlendGamma({0, 0, 0}, {-60, -60, -60}, m);
  }

  test::TempDir dir;
  int32_t minutes = -1;
};

struct ClockCase {
  int hour, minute;
  int16_t offset;
  const char* state;
  int32_t minutes;
};

TEST_F(DayNightState, FixedTimesGiveTheWindowsAroundSunriseAndSunset) {
  for (const ClockCase& c : {ClockCase{5, 44, 30, "night", 0}, ClockCase{5, 45, 30, "sunrise", 0},
                             ClockCase{6, 45, 30, "sunrise", 60}, ClockCase{6, 46, 30, "day", 0},
                             ClockCase{17, 0, 30, "sunset", 0}, ClockCase{18, 0, 30, "sunset", 60},
                             ClockCase{18, 1, 30, "night", 0}, ClockCase{0, 0, 30, "night", 0},
                             ClockCase{23, 59, 30, "night", 0}, ClockCase{6, 15, 0, "sunrise", 0},
                             ClockCase{6, 16, 0, "day", 0}, ClockCase{17, 30, 0, "sunset", 0},
                             ClockCase{17, 31, 0, "night", 0}}) {
    At(c.hour, c.minute);
    EXPECT_EQ(Evaluate(c.offset), c.state) << c.hour << ":" << c.minute << " offset " << c.offset;
    EXPECT_EQ(minutes, c.minutes) << c.hour << ":" << c.minute << " offset " << c.offset;
  }
}

TEST_F(DayNightState, TimesThatAreNotClockTimesLeaveTheState) {
  for (const char* bad : {"6:x5", "abc", "", "6", "6:15:00", ":", "x:15"}) {
    app().values.Refresh.DayNight = "sunset";
    app().shell.gammadaytime = bad;
    At(12, 0);
    EXPECT_EQ(Evaluate(30), "sunset") << bad;
    EXPECT_EQ(minutes, 0) << bad;
  }
}

TEST_F(DayNightState, OddNumbersAndOffsetsFollowTheRules) {
  // "99:99" is a number: sunrise at minute 6039, so noon lies before it.
  app().shell.gammadaytime = "99:99";
  At(12, 0);
  EXPECT_EQ(Evaluate(30), "night");
  app().shell.gammadaytime = "06:15";
  // A negative offset turns the windows inside out: no transition at all.
  At(6, 15);
  EXPECT_EQ(Evaluate(-30), "night");
  At(12, 0);
  EXPECT_EQ(Evaluate(-30), "day");
  // A window wider than the day holds every minute; sunrise is tested last.
  At(12, 0);
  EXPECT_EQ(Evaluate(10000), "sunrise");
  EXPECT_EQ(minutes, 12 * 60 - (375 - 10000));
  EXPECT_EQ(Evaluate(INT16_MAX), "sunrise");
}

TEST_F(DayNightState, BlendMovesFromDayToNightAcrossTheWindow) {
  struct Case {
    const char* state;
    int16_t offset;
    int32_t minutes;
    int16_t value;
  };
  for (const Case& c : {Case{"sunset", 30, 0, 0}, Case{"sunset", 30, 30, -30}, Case{"sunset", 30, 45, -45},
                        Case{"sunset", 30, 60, -60}, Case{"sunrise", 30, 0, -60}, Case{"sunrise", 30, 15, -45},
                        Case{"sunrise", 30, 60, 0}, Case{"day", 30, 17, 0}, Case{"night", 30, 17, -60},
                        Case{"", 30, 0, 0}, Case{"sunset", 0, 0, 0}, Case{"sunrise", 0, 0, -60},
                        Case{"sunset", -5, 3, 0}, Case{"sunset", 120, 1, 0}, Case{"sunset", 120, 3, -1},
                        Case{"sunrise", 120, 1, -60}}) {
    app().values.Refresh.DayNight = c.state;
    app().shell.gpsgammamodeoffset = c.offset;
    const GammaTriple g = Blend(c.minutes);
    EXPECT_EQ(g, (GammaTriple{c.value, c.value, c.value})) << c.state << " " << c.offset << " " << c.minutes;
  }
  // -0.5 rounds to 0 and -1.5 to -2, the even neighbours.
  app().values.Refresh.DayNight = "sunset";
  app().shell.gpsgammamodeoffset = 60;
  EXPECT_EQ(Blend(1), (GammaTriple{0, 0, 0}));
  EXPECT_EQ(Blend(3), (GammaTriple{-2, -2, -2}));
}

TEST_F(DayNightState, SunModesTakeTheFixedTimesUntilTheFirstFixThenKeepTheLastPlace) {
  test::ScopedEnv tz("TZ", "Europe/Oslo");
  app().shell.gammamode = 3;
  GpsState& gps = app().navigation.gps;
  const double osloLon = 10.7522, osloLat = 59.9139;
  // Oslo in June: sunrise near 3:54, sunset near 22:44 summer time; the
  // fixed times say sunrise at 05:50 and night at 23:00.
  At(2026, 6, 21, 5, 50);
  EXPECT_EQ(Evaluate(30, 0, 0), "sunrise") << "no fix yet: the fixed times";
  gps.GPSValid = true;
  EXPECT_EQ(Evaluate(30, osloLon, osloLat), "day");
  At(2026, 6, 21, 23, 0);
  EXPECT_EQ(Evaluate(30, osloLon, osloLat), "sunset");
  // The fix is lost and the position reads 0, 0: Oslo still.
  gps.GPSValid = false;
  EXPECT_EQ(Evaluate(30, 0, 0), "sunset");
  At(2026, 6, 21, 5, 50);
  EXPECT_EQ(Evaluate(30, 0, 0), "day");
  // The clock modes never look at the sun.
  app().shell.gammamode = 2;
  EXPECT_EQ(Evaluate(30, osloLon, osloLat), "sunrise");
}

TEST_F(DayNightState, NoSunriseInPolarSummerKeepsTheState) {
  app().shell.gammamode = 5;
  app().navigation.gps.GPSValid = true;
  At(2026, 6, 21, 3, 0);
  app().values.Refresh.DayNight = "day";
  EXPECT_EQ(Evaluate(30, 15.6, 78.0), "day");
  EXPECT_EQ(minutes, 0);
}

struct ZoneCase {
  const char* tz;
  int month;
  double hours;
};

TEST_F(DayNightState, OffsetComesFromTheZoneOfThatDayWithSummerTime) {
  for (const ZoneCase& c : {ZoneCase{"America/New_York", 7, -4}, ZoneCase{"America/New_York", 1, -5},
                            ZoneCase{"Asia/Kolkata", 7, 5.5}, ZoneCase{"Europe/London", 7, 1},
                            ZoneCase{":Europe/London", 1, 0}, ZoneCase{"EST5EDT", 7, -4},
                            ZoneCase{"UTC", 7, 0}, ZoneCase{"/usr/share/zoneinfo/Australia/Sydney", 1, 11}}) {
    test::ScopedEnv tz("TZ", c.tz);
    EXPECT_DOUBLE_EQ(UtcOffsetHoursAt(2026, c.month, 1), c.hours) << c.tz << " month " << c.month;
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(DayNightState, OffsetIsReadAtMostOnceAMinuteAndOnANewDay) {
  std::optional<test::ScopedEnv> tz;
  tz.emplace("TZ", "Asia/Kolkata");
  At(2026, 7, 1, 12, 0);
  EXPECT_DOUBLE_EQ(CurrentUtcOffsetHours(), 5.5);
  tz.reset();
  tz.emplace("TZ", "America/New_York");
  platform.Clock().Advance(59s);
  EXPECT_DOUBLE_EQ(CurrentUtcOffsetHours(), 5.5) << "kept for a minute";
  platform.Clock().Advance(1s);
  EXPECT_DOUBLE_EQ(CurrentUtcOffsetHours(), -4);
  // A new date reads again at once: winter in New York.
  At(2026, 1, 1, 12, 0);
  EXPECT_DOUBLE_EQ(CurrentUtcOffsetHours(), -5);
}

TEST_F(DayNightState, UnknownZoneIsUtcWithOneWarningARun) {
  test::ScopedEnv tz("TZ", "Nowhere/Zone");
  app().shell.gammamode = 3;
  app().navigation.gps.GPSValid = true;
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(CurrentUtcOffsetHours(), 0);
    platform.Clock().Advance(2min);
    Evaluate(30, 0, 51.5);
  }
  EXPECT_THAT(Warnings(), ::testing::ElementsAre(::testing::HasSubstr("TZ=\"Nowhere/Zone\"")));
}

TEST(TimeZoneNames, WhichNamesTheZoneDataKnows) {
  struct Case {
    const char* tz;
    bool known;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"", true}, Case{"Europe/Berlin", true}, Case{":Asia/Kolkata", true},
                        Case{"CET-1CEST", true}, Case{"<+0330>-3:30", true}, Case{"/usr/share/zoneinfo/UTC", true},
                        Case{"Nowhere/Zone", false}, Case{"Europe", false}, Case{"../../../etc/passwd", false},
                        Case{"/nonexistent/zone", false}, Case{"Europe/../../../../etc/hostname", false}})
    EXPECT_EQ(!UnknownTimeZone(c.tz).has_value(), c.known) << (c.tz ? c.tz : "(unset)");
}

}  // namespace
}  // namespace dw
