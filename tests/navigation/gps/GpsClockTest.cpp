// The wall clock from the receiver ("gpstime"), through a recording clock
// in place of the machine's: set from a valid RMC whose checksum proves it
// whole, when the date or the minute differs, and warned about once a run
// when the program may not set it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "navigation/gps/GpsClock.h"
#include "support/GpsReceiverFixture.h"

namespace dw::test {
namespace gps_clock {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// 2024-03-23 12:35:19 UTC.
constexpr std::time_t kFixTime = 1711197319;

class RecordingClock final : public platform::SystemClockSetter {
 public:
  std::time_t UtcNow() const override { return now; }
  int SetUtc(std::time_t utc) override {
    sets.push_back(utc);
    if (refuseWith) return refuseWith;
    now = utc;
    return 0;
  }
  std::time_t now = kFixTime - 120;
  std::vector<std::time_t> sets;
  int refuseWith = 0;
};

class GpsClockTest : public GpsReceiverTest {
 protected:
  void SetUp() override {
    GpsReceiverTest::SetUp();
    Gps().ClockSetter = clock;
    app().shell.gpstime = true;
    SendAndPoll(kPartGga);  // a fix
  }
  static std::string Rmc(const char* status, const char* date, const char* time = "123519") {
    return Nmea(std::string("GPRMC,") + time + "," + status + ",4807.038,N,01131.000,E,022.4,084.4," + date +
                ",003.1,W");
  }
  std::shared_ptr<RecordingClock> clock = std::make_shared<RecordingClock>();
};

TEST_F(GpsClockTest, AValidRmcTwoMinutesOffSetsTheClockOnce) {
  SendAndPoll(Rmc("A", "230324"));
  EXPECT_THAT(clock->sets, ElementsAre(kFixTime));
  SendAndPoll(Rmc("A", "230324"));
  EXPECT_THAT(clock->sets, SizeIs(1)) << "the clock agrees now";
  // Seconds apart within the same minute: left alone.
  SendAndPoll(Rmc("A", "230324", "123550"));
  EXPECT_THAT(clock->sets, SizeIs(1));
  // Another day at the same time of day.
  SendAndPoll(Rmc("A", "240324"));
  EXPECT_THAT(clock->sets, ElementsAre(kFixTime, kFixTime + 86400));
}

// The date is read day first whatever "gpsusadate" says: it only ever
// matched the system's own date order in a text we no longer build.
TEST_F(GpsClockTest, TheUsDateSettingChangesNothing) {
  app().shell.Variables.Set("gpsusadate", "true");
  SendAndPoll(Rmc("A", "230324"));
  EXPECT_THAT(clock->sets, ElementsAre(kFixTime));
}

TEST_F(GpsClockTest, LinesThatMayNotSetTheClock) {
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"void fix", Rmc("V", "230324")},
      {"bad checksum", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230324,003.1,W*00\r\n"},
      {"no checksum", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230324,003.1,W\r\n"},
      {"day 32", Rmc("A", "320324")},
      {"month 13", Rmc("A", "231324")},
      {"29 February of a common year", Rmc("A", "290223")},
      {"hour 24", Rmc("A", "230324", "243519")},
      {"short date", Rmc("A", "2303")},
      {"letters in the time", Rmc("A", "230324", "12a519")},
  };
  for (const auto& c : cases) {
    SendAndPoll(c.line);
    EXPECT_THAT(clock->sets, IsEmpty()) << c.name;
  }
  // Nor without the setting, or without a fix.
  app().shell.gpstime = false;
  SendAndPoll(Rmc("A", "230324"));
  app().shell.gpstime = true;
  SendAndPoll(Nmea("GPGGA,123519,,,,,0,00,,,M,,M,,"));
  SendAndPoll(Rmc("A", "230324"));
  EXPECT_THAT(clock->sets, IsEmpty());
  // A leap day and decimals of the second are fine.
  SendAndPoll(kPartGga);
  SendAndPoll(Rmc("A", "290224", "000000.50"));
  EXPECT_THAT(clock->sets, SizeIs(1));
}

TEST_F(GpsClockTest, AClockThatCannotBeSetIsToldOnceARun) {
  clock->refuseWith = EPERM;
  SendAndPoll(Rmc("A", "230324"));
  SendAndPoll(Rmc("A", "230324", "123619"));
  EXPECT_THAT(clock->sets, SizeIs(2));
  const auto warnings = LogStarting("WARNING! GPS: ");
  ASSERT_THAT(warnings, SizeIs(1));
  EXPECT_THAT(warnings[0], HasSubstr("CAP_SYS_TIME"));
  // The fix itself is taken all the same.
  EXPECT_DOUBLE_EQ(Gps().GPSSpeed, 22.4);
}

TEST(GpsClockTime, UtcFromTheFields) {
  EXPECT_EQ(RmcUtc("123519", "230324"), kFixTime);
  EXPECT_EQ(RmcUtc("123519.999", "230324"), kFixTime);
  EXPECT_EQ(RmcUtc("000000", "010100"), 946684800);
  EXPECT_EQ(RmcUtc("235959", "311299"), 4102444799);
  EXPECT_EQ(RmcUtc("123519.5x", "230324"), std::nullopt);
  EXPECT_EQ(RmcUtc("123519x", "230324"), std::nullopt);
  EXPECT_EQ(RmcUtc("123560", "230324"), std::nullopt);
  EXPECT_EQ(RmcUtc("123519", "310424"), std::nullopt);
  EXPECT_EQ(RmcUtc("123519", "000324"), std::nullopt);
  EXPECT_EQ(RmcUtc("123519", "230024"), std::nullopt);
  EXPECT_EQ(RmcUtc("", ""), std::nullopt);
}

// A fresh state has no clock to set: nothing a test or a tool does can
// reach the machine's own.
TEST(GpsClockTime, AFreshStateSetsNoClock) {
  ResetApp();
  EXPECT_EQ(app().navigation.gps.ClockSetter, nullptr);
  SetClockFromGps(kFixTime);
  ResetApp();
}

}  // namespace gps_clock
}  // namespace dw::test
