// How the GPS poll weighs what real receivers send, over a pseudo-terminal:
// validity from GGA's quality or RMC's status and never without a position,
// the position from RMC or GGA, the satellites in use from the GSA
// sentences of a second, the line forms some receivers write, and a
// receiver sending 4 KB a second read as fast as it sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/GpsReceiverFixture.h"

namespace dw::test {
namespace nmea_fix_rules {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Two places far apart: the textbook's, and one in the south-west.
constexpr double kLatA = 48 + 7.038 / 60, kLonA = 11 + 31.0 / 60;
constexpr double kLatB = -(33 + 51.5 / 60), kLonB = -(70 + 39.25 / 60);

std::string Rmc(char status, bool placeB = false) {
  return Nmea(std::string("GPRMC,123519,") + status +
              (placeB ? ",3351.500,S,07039.250,W" : ",4807.038,N,01131.000,E") + ",022.4,084.4,230394,003.1,W");
}
std::string Gga(int quality, bool placeB = false) {
  return Nmea("GPGGA,123519" + std::string(placeB ? ",3351.500,S,07039.250,W," : ",4807.038,N,01131.000,E,") +
              std::to_string(quality) + ",08,0.9,545.4,M,46.9,M,,");
}
// What a receiver without a fix sends.
const std::string kRmcNoFix = Nmea("GPRMC,123520,V,,,,,,,230394,,");
const std::string kGgaNoFix = Nmea("GPGGA,123520,,,,,0,00,,,M,,M,,");
const std::string kGgaFixNoPosition = Nmea("GPGGA,123520,,,,,1,08,0.9,545.4,M,46.9,M,,");

class NmeaFixRulesTest : public GpsReceiverTest {
 protected:
  // A fresh fix and poll state, some time after anything before.
  void Fresh() {
    Gps() = GpsState{};
    platform.Clock().Advance(20s);
  }
};

struct Step {
  int after;  // seconds after the step before
  std::string bytes;
  bool valid;
  double lat, lon;  // 0 and 0 while no position was read
};

struct ValidityCase {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(NmeaFixRulesTest, ValidityAndPositionFromGgaAndRmc) {
  const ValidityCase cases[] = {
      {"GGA alone with a fix gives its position",
       {{0, Gga(1), true, kLatA, kLonA}, {1, Gga(1, true), true, kLatB, kLonB}, {1, kGgaNoFix, false, kLatB, kLonB}}},
      {"GGA alone without a fix", {{0, kGgaNoFix, false, 0, 0}}},
      {"a GGA fix without a position is no valid fix",
       {{0, kGgaFixNoPosition, false, 0, 0}, {1, kGgaFixNoPosition + Rmc('A'), true, kLatA, kLonA}}},
      {"RMC alone: A a fix, V none at once",
       {{0, Rmc('A'), true, kLatA, kLonA}, {1, Rmc('A', true), true, kLatB, kLonB}, {1, kRmcNoFix, false, kLatB, kLonB}}},
      {"RMC alone that never had a fix", {{0, kRmcNoFix, false, 0, 0}}},
      {"GGA decides while it comes",
       {{0, Rmc('V') + Gga(1), true, kLatA, kLonA}, {1, Gga(0) + Rmc('A'), false, kLatA, kLonA}}},
      {"GGA quality 8 is a simulator, 7 manual input, 6 dead reckoning",
       {{0, Rmc('A') + Gga(8), false, kLatA, kLonA},
        {1, Rmc('A') + Gga(7), false, kLatA, kLonA},
        {1, Rmc('A') + Gga(6), true, kLatA, kLonA},
        {1, Rmc('A') + Gga(2), true, kLatA, kLonA}}},
      {"GGA stops and RMC says V: invalid once GGA is 3 s old",
       {{0, Rmc('A') + Gga(1), true, kLatA, kLonA},
        {1, kRmcNoFix, true, kLatA, kLonA},
        {1, kRmcNoFix, true, kLatA, kLonA},
        {1, kRmcNoFix, true, kLatA, kLonA},
        {1, kRmcNoFix, false, kLatA, kLonA}}},
      {"the position is RMC's while RMC comes, GGA's once it stops",
       {{0, Rmc('A') + Gga(1, true), true, kLatA, kLonA},
        {3, Gga(1, true), true, kLatA, kLonA},
        {1, Gga(1, true), true, kLatB, kLonB}}},
  };
  for (const ValidityCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& s = c.steps[i];
      platform.Clock().Advance(std::chrono::seconds(s.after));
      SendAndPoll(s.bytes);
      EXPECT_EQ(Gps().GPSValid, s.valid);
      EXPECT_NEAR(Gps().GPSLat, s.lat, 1e-9);
      EXPECT_NEAR(Gps().GPSLon, s.lon, 1e-9);
    }
  }
}

// A receiver opened afresh owes its own position: what the port read from
// the device before does not make its fix valid.
TEST_F(NmeaFixRulesTest, AReopenedPortNeedsAPositionAgain) {
  SendAndPoll(Rmc('A') + Gga(1));
  ASSERT_TRUE(Gps().GPSValid);
  CloseComPorts();
  OpenComPorts();
  SendAndPoll(kGgaFixNoPosition);
  EXPECT_FALSE(Gps().GPSValid);
  SendAndPoll(Rmc('A', true));
  EXPECT_TRUE(Gps().GPSValid);
  EXPECT_NEAR(Gps().GPSLat, kLatB, 1e-9);
}

// Lines as some receivers write every line, each giving the fix; a line
// without checksum that may have been cut short gives nothing and is
// counted.
TEST_F(NmeaFixRulesTest, LineFormsOfOtherReceivers) {
  const std::string rmc = Rmc('A'), gga = Gga(1);
  auto crcrlf = [](std::string line) { return line.insert(line.size() - 1, "\r"); };
  auto bare = [](const std::string& line) { return line.substr(0, line.find('*')) + "\r\n"; };
  const struct {
    const char* name;
    std::string bytes;
    std::string stored;  // the RMC as kept
  } cases[] = {
      {"CR CR LF", crcrlf(rmc) + crcrlf(gga), rmc.substr(0, rmc.size() - 1)},
      {"a doubled dollar", "$" + rmc + "$" + gga, rmc.substr(0, rmc.size() - 1)},
      {"stray bytes before the dollar", "xx" + rmc + std::string("\xff\x01", 2) + gga, rmc.substr(0, rmc.size() - 1)},
      {"no checksum, every field there", bare(rmc) + bare(gga), bare(rmc).substr(0, bare(rmc).size() - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SendAndPoll(c.bytes);
    EXPECT_TRUE(Gps().GPSValid);
    EXPECT_NEAR(Gps().GPSLat, kLatA, 1e-9);
    EXPECT_DOUBLE_EQ(Gps().GPSSpeed, 22.4);
    EXPECT_DOUBLE_EQ(Gps().GPSAlt, 545.4);
    ASSERT_NE(Gps().NMEASentences.Find("$GPRMC"), nullptr);
    EXPECT_EQ(*Gps().NMEASentences.Find("$GPRMC"), c.stored);
  }
  EXPECT_THAT(LogStarting("WARNING!"), IsEmpty());

  // Cut short without a checksum: the latitude would read 48 degrees and
  // a fraction of a minute, the altitude 5 m; the date is missing.
  Fresh();
  SendAndPoll("$GPRMC,123519,A,4807.0\r\n$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,5\r\n" +
              std::string("$GPGSA,A,3,04,05\r\n") + "$GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4\r\n");
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_EQ(Gps().GPSLat, 0);
  EXPECT_EQ(Gps().GPSAlt, 0);
  EXPECT_EQ(Gps().GPSSats, 0);
  EXPECT_EQ(Gps().NMEASentences.Kinds(), 0u);
  const auto dropped = LogStarting("WARNING! GPS: a line without checksum lacks fields");
  ASSERT_THAT(dropped, SizeIs(1));
  EXPECT_THAT(dropped[0], HasSubstr("$GPRMC,123519,A,4807.0"));
  platform.Clock().Advance(61s);
  SendAndPoll("$GPRMC,123519,A\r\n");
  EXPECT_THAT(LogStarting("WARNING! GPS: a line without checksum lacks fields"),
              testing::ElementsAre(dropped[0], HasSubstr("(3 more like it in the last minute)")));
}

// A GSA sentence listing count satellites of one system.
std::string Gsa(const char* talker, int first, int count) {
  std::string body = std::string(talker) + "GSA,A,3";
  for (int i = 0; i < 12; ++i) {
    char prn[8] = "";
    if (i < count) std::snprintf(prn, sizeof prn, "%02d", first + i);
    body += std::string(",") + prn;
  }
  return Nmea(body + ",1.8,1.0,1.5");
}
std::string GgaSats(const char* count) {
  return Nmea(std::string("GNGGA,123519,4807.038,N,01131.000,E,1,") + count + ",0.9,545.4,M,46.9,M,,");
}

TEST_F(NmeaFixRulesTest, SatellitesInUseAreTheGsaListsOfOneSecond) {
  const std::string rmc = Rmc('A');
  // GGA stops at 12 where the two systems use 20.
  SendAndPoll(rmc + GgaSats("12") + Gsa("GN", 1, 12) + Gsa("GN", 65, 8));
  EXPECT_EQ(Gps().GPSSats, 20);
  // Within a second the count only grows; the next second's first
  // sentence makes the last one's count stand.
  platform.Clock().Advance(1s);
  SendAndPoll(rmc + GgaSats("12") + Gsa("GN", 1, 12));
  EXPECT_EQ(Gps().GPSSats, 20);
  SendAndPoll(Gsa("GN", 65, 6));
  EXPECT_EQ(Gps().GPSSats, 20);
  platform.Clock().Advance(1s);
  SendAndPoll(rmc);
  EXPECT_EQ(Gps().GPSSats, 18);
  // GSA before the second's RMC, one per talker.
  SendAndPoll(GgaSats("00") + Gsa("GP", 1, 9) + Gsa("GL", 65, 5) + Gsa("GA", 1, 3) + rmc);
  EXPECT_EQ(Gps().GPSSats, 17);
  platform.Clock().Advance(1s);
  SendAndPoll(GgaSats("00") + Gsa("GP", 1, 9) + Gsa("GL", 65, 5) + Gsa("GA", 1, 3) + rmc);
  EXPECT_EQ(Gps().GPSSats, 17);
  // GSA stopped: GGA's count once the last is 3 s old.
  platform.Clock().Advance(2s);
  SendAndPoll(rmc + GgaSats("11"));
  EXPECT_EQ(Gps().GPSSats, 17);
  platform.Clock().Advance(2s);
  SendAndPoll(rmc + GgaSats("11"));
  EXPECT_EQ(Gps().GPSSats, 11);
  // A receiver that never sends GSA: GGA's count alone.
  Fresh();
  SendAndPoll(rmc + GgaSats("07"));
  EXPECT_EQ(Gps().GPSSats, 7);
}

// A second of a receiver using four satellite systems: RMC and GGA at
// the place of second s, then GSA and GSV sentences to about 4 KB.
std::string BusySecond(int s) {
  char time[16], lat[16];
  std::snprintf(time, sizeof time, "%02d%02d%02d", 12, s / 60, s % 60);
  std::snprintf(lat, sizeof lat, "%09.4f", 4800.0 + s * 0.01);
  std::string out = Nmea(std::string("GNRMC,") + time + ",A," + lat + ",N,01131.000,E,022.4,084.4,230394,,,A") +
                    Nmea(std::string("GNGGA,") + time + "," + lat + ",N,01131.000,E,1,12,0.9,545.4,M,46.9,M,,");
  for (int system = 0; system < 4; ++system) out += Gsa("GN", 1 + 32 * system, 12);
  for (int i = 0; out.size() < 4000; ++i)
    out += Nmea("GPGSV,9,1,36,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,0" + std::to_string(i % 10));
  return out;
}
double BusyLat(int s) { return 48 + (0.01 * s) / 60; }

// Polled once a second as the program polls, the fix is never more than
// one second behind the receiver.
TEST_F(NmeaFixRulesTest, AReceiverSendingFourKilobytesASecondIsReadAsItSends) {
  constexpr int kSeconds = 60;
  for (int s = 0; s < kSeconds; ++s) {
    const std::string second = BusySecond(s);
    ASSERT_GE(second.size(), 4000u);
    Send(second);
    // The bytes reach the port's queue a moment after they are written.
    for (int i = 0, last = -1; i < 200; ++i) {
      const int queued = receiver.Queued();
      if (queued > 0 && queued == last) break;
      last = queued;
      std::this_thread::sleep_for(2ms);
    }
    PollGPS();
    platform.Clock().Advance(1s);
    ASSERT_TRUE(std::abs(Gps().GPSLat - BusyLat(s)) < 1e-9 || std::abs(Gps().GPSLat - BusyLat(s - 1)) < 1e-9)
        << "second " << s << ": the fix shows " << Gps().GPSLat;
  }
  Poll();
  EXPECT_NEAR(Gps().GPSLat, BusyLat(kSeconds - 1), 1e-9);
  EXPECT_TRUE(Gps().GPSValid);
  EXPECT_EQ(Gps().GPSSats, 48);
}

}  // namespace nmea_fix_rules
}  // namespace dw::test
