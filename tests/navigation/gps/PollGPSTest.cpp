// The GPS fix from a receiver on a pseudo-terminal through PollGPS: the RMC
// and GGA rules, the last sentence of each kind, lines cut between polls,
// checksums, the restart of a silent receiver, the map program and the GPS
// server as sources, and what a broken receiver sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "navigation/gps/GpsServer.h"
#include "support/GpsReceiverFixture.h"

namespace dw::test {
namespace gps_poll {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class PollGPSTest : public GpsReceiverTest {};

// A sentence as the table keeps it: without its line feed.
std::string Stored(std::string_view line) { return std::string(line.substr(0, line.size() - 1)); }

TEST_F(PollGPSTest, TheTextbookRmcAndGgaGiveTheWholeFix) {
  SendAndPoll(std::string(kPartRmc) + std::string(kPartGga));
  const GpsState& gps = Gps();
  EXPECT_DOUBLE_EQ(gps.GPSLat, 48 + 7.038 / 60);
  EXPECT_NEAR(gps.GPSLat, 48.1173, 1e-9);
  EXPECT_NEAR(gps.GPSLon, 11.516667, 1e-6);
  EXPECT_DOUBLE_EQ(gps.GPSSpeed, 22.4);
  EXPECT_EQ(gps.GPSHeading, 84);
  EXPECT_DOUBLE_EQ(gps.GPSAlt, 545.4);
  EXPECT_EQ(gps.GPSSats, 8);
  EXPECT_TRUE(gps.GPSValid);
  // Kept whole, checksum and carriage return included, found in any case.
  const std::string* rmc = gps.NMEASentences.Find("$gprmc");
  ASSERT_NE(rmc, nullptr);
  EXPECT_EQ(*rmc, "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r");
  const std::string* gga = gps.NMEASentences.Find("$GPGGA");
  ASSERT_NE(gga, nullptr);
  EXPECT_EQ(*gga, kPartGga.substr(0, kPartGga.size() - 1));
  EXPECT_THAT(Buffer(), IsEmpty());
  EXPECT_THAT(LogStarting("WARNING!"), IsEmpty());
}

struct RmcCase {
  const char* name;
  const char* body;  // without "$" and checksum
  double lat, lon, speed;
  int heading;
};

// Before each line the fix reads lat 1, lon 2, speed 5, heading 200: what
// a line cannot convert keeps those.
TEST_F(PollGPSTest, RmcFieldsCommitOneByOneAndOnlyWhenTheyConvert) {
  const RmcCase cases[] = {
      {"south and west", "GPRMC,123519,A,4807.038,S,01131.000,W,022.4,084.4,230394,003.1,W", -48.1173, -11.516667,
       22.4, 84},
      {"slow keeps the heading", "GPRMC,123519,A,4807.038,N,01131.000,E,002.5,084.4,230394,003.1,W", 48.1173,
       11.516667, 2.5, 200},
      {"a letter in the latitude", "GPRMC,123519,A,4807.0X8,N,01131.000,E,022.4,084.4,230394,,", 1, 11.516667, 22.4,
       84},
      {"no fix: empty fields", "GPRMC,123520,V,,,,,,,230394,,", 1, 2, 5, 200},
      {"latitude past the pole", "GPRMC,123519,A,9107.000,N,01131.000,E,022.4,084.4,230394,,", 1, 11.516667, 22.4,
       84},
      {"longitude past 180", "GPRMC,123519,A,4807.038,N,18100.000,E,022.4,084.4,230394,,", 48.1173, 2, 22.4, 84},
      {"minutes of 60", "GPRMC,123519,A,4860.000,N,01131.000,E,022.4,084.4,230394,,", 1, 11.516667, 22.4, 84},
      {"course beyond a whole number", "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,9e9,230394,,", 48.1173,
       11.516667, 22.4, 200},
      {"course halves to even", "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.5,230394,,", 48.1173, 11.516667,
       22.4, 84},
      {"an odd half rounds up to the even", "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,085.5,230394,,", 48.1173,
       11.516667, 22.4, 86},
      {"past the half rounds up", "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.6,230394,,", 48.1173, 11.516667,
       22.4, 85},
      {"speed unreadable, the old one decides", "GPRMC,123519,A,4807.038,N,01131.000,E,fast,184.4,230394,,", 48.1173,
       11.516667, 5, 184},
      {"short line", "GPRMC,123519,A,4807.038", 48.1173, 2, 5, 200},
      {"whole degrees without decimals", "GPRMC,123519,A,4807,N,01131,E,10,90,230394,,", 48 + 7.0 / 60,
       11 + 31.0 / 60, 10, 90},
  };
  for (const RmcCase& c : cases) {
    SCOPED_TRACE(c.name);
    GpsState& gps = Gps();
    gps.GPSLat = 1;
    gps.GPSLon = 2;
    gps.GPSSpeed = 5;
    gps.GPSHeading = 200;
    SendAndPoll(Nmea(c.body));
    EXPECT_NEAR(gps.GPSLat, c.lat, 1e-6);
    EXPECT_NEAR(gps.GPSLon, c.lon, 1e-6);
    EXPECT_DOUBLE_EQ(gps.GPSSpeed, c.speed);
    EXPECT_EQ(gps.GPSHeading, c.heading);
  }
  EXPECT_THAT(LogStarting("WARNING!"), IsEmpty());
}

TEST_F(PollGPSTest, GgaQualityDecidesValidity) {
  SendAndPoll(kPartGga);
  ASSERT_TRUE(Gps().GPSValid);
  // Quality 0 with the same figures: invalid, the figures as they were.
  SendAndPoll(Nmea("GPGGA,123520,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,"));
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_DOUBLE_EQ(Gps().GPSAlt, 545.4);
  EXPECT_EQ(Gps().GPSSats, 8);
  // A fix again; then a receiver that lost it sends empty fields: only
  // validity and what it still reports change.
  SendAndPoll(Nmea("GPGGA,123521,4807.038,N,01131.000,E,2,05,0.9,-12.5,M,46.9,M,,"));
  EXPECT_TRUE(Gps().GPSValid);
  EXPECT_DOUBLE_EQ(Gps().GPSAlt, -12.5);
  EXPECT_EQ(Gps().GPSSats, 5);
  SendAndPoll(Nmea("GPGGA,123522,,,,,,,,,M,,M,,"));
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_DOUBLE_EQ(Gps().GPSAlt, -12.5);
  EXPECT_EQ(Gps().GPSSats, 5);
  // The talker of a receiver using several satellite systems.
  SendAndPoll(Nmea("GNGGA,123523,4807.038,N,01131.000,E,1,12,0.9,600.0,M,46.9,M,,"));
  EXPECT_TRUE(Gps().GPSValid);
  EXPECT_EQ(Gps().GPSSats, 12);
}

TEST_F(PollGPSTest, ALineCutBetweenPollsWaitsForItsEnd) {
  const std::string_view rmc = kPartRmc;
  SendAndPoll(rmc.substr(0, 30));
  EXPECT_EQ(Buffer(), rmc.substr(0, 30));
  EXPECT_EQ(Gps().NMEASentences.Find("$GPRMC"), nullptr);
  EXPECT_EQ(Gps().GPSSpeed, 0);
  SendAndPoll(rmc.substr(30));
  EXPECT_DOUBLE_EQ(Gps().GPSSpeed, 22.4);
  EXPECT_THAT(Buffer(), IsEmpty());
}

TEST_F(PollGPSTest, LinesWithoutDollarAndOtherKinds) {
  SendAndPoll("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
              "!GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n\r\n\n");
  EXPECT_EQ(Gps().NMEASentences.Kinds(), 0u);
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_EQ(Gps().GPSSpeed, 0);
  // Other kinds are only kept, the latest of each, whatever the case of its id.
  SendAndPoll(Nmea("SDDPT,12.5,0.5") + Nmea("sddpt,7.1,0.5") + Nmea("SDMTW,17.2,C"));
  EXPECT_EQ(*Gps().NMEASentences.Find("$SDDPT"), Stored(Nmea("sddpt,7.1,0.5")));
  EXPECT_EQ(*Gps().NMEASentences.Find("$sdmtw"), Stored(Nmea("SDMTW,17.2,C")));
  EXPECT_EQ(Gps().NMEASentences.Kinds(), 2u);
  EXPECT_FALSE(Gps().GPSValid);
  // A line without a checksum is taken as it stands.
  SendAndPoll("$GPRMC,123519,A,4807.038,N,01131.000,E,033.0,084.4,230394,003.1,W\n");
  EXPECT_DOUBLE_EQ(Gps().GPSSpeed, 33);
}

TEST_F(PollGPSTest, AWrongChecksumDropsTheLineAndWarnsOnceAMinute) {
  SendAndPoll(std::string(kPartRmc) + std::string(kPartGga));
  const std::string kept = *Gps().NMEASentences.Find("$GPRMC");
  const std::string bad = "$GPRMC,123520,A,4807.038,S,01131.000,W,050.0,184.4,230394,003.1,W*6A\r\n";
  SendAndPoll(bad + bad + "$GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,*4G\r\n" +
              "$GPRMC,123521,A,4807.038,S,01131.000,W,050.0,184.4,230394,003.1,W*6A,junk\r\n");
  EXPECT_EQ(*Gps().NMEASentences.Find("$GPRMC"), kept);
  EXPECT_NEAR(Gps().GPSLat, 48.1173, 1e-9);
  EXPECT_DOUBLE_EQ(Gps().GPSSpeed, 22.4);
  EXPECT_EQ(Gps().GPSHeading, 84);
  EXPECT_TRUE(Gps().GPSValid);
  const auto warnings = LogStarting("WARNING! GPS: bad checksum");
  ASSERT_THAT(warnings, SizeIs(1));
  EXPECT_THAT(warnings[0], HasSubstr("$GPRMC,123520"));
  // A minute on, the next one is written, counting those held back.
  platform.Clock().Advance(61s);
  SendAndPoll(bad);
  EXPECT_THAT(LogStarting("WARNING! GPS: bad checksum"),
              ElementsAre(warnings[0], HasSubstr("(3 more like it in the last minute)")));
}

// A burst that stops: its count is written once the minute is over, though
// no later line is bad, and only once.
TEST_F(PollGPSTest, TheCountOfABurstOfBadLinesIsWrittenAfterItsMinuteWithoutAnotherBadLine) {
  const std::string bad = "$GPRMC,123520,A,4807.038,S,01131.000,W,050.0,184.4,230394,003.1,W*6A\r\n";
  SendAndPoll(bad + bad + bad);
  ASSERT_THAT(LogStarting("WARNING! GPS: "), SizeIs(1));
  platform.Clock().Advance(30s);
  PollGPS();
  EXPECT_THAT(LogStarting("WARNING! GPS: "), SizeIs(1)) << "the minute is not over";
  platform.Clock().Advance(31s);
  PollGPS();
  PollGPS();
  EXPECT_THAT(LogStarting("WARNING! GPS: "),
              ElementsAre(HasSubstr("bad checksum"), "WARNING! GPS: 2 more like the last warning in the last minute"));
}

TEST_F(PollGPSTest, ASilentReceiverIsReopenedEveryTenSeconds) {
  auto dtrRaised = [&] { return std::count(lines->calls.begin(), lines->calls.end(), "DTR on"); };
  SendAndPoll(kPartGga);
  ASSERT_TRUE(Gps().GPSValid);
  const auto opened = dtrRaised();
  platform.Clock().Advance(9900ms);
  PollGPS();
  EXPECT_TRUE(Gps().GPSValid);
  platform.Clock().Advance(200ms);  // 10.1 s since the last data
  PollGPS();
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_EQ(dtrRaised(), opened + 1);
  EXPECT_TRUE(CommPort(kPort).PortIsOpen);
  EXPECT_TRUE(lines->Of(CommPort(kPort).Handle).dtr);
  const termios t = receiver.Attributes();
  EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B4800));
  EXPECT_EQ(CommPort(kPort).Settings, "baud=4800 parity=N data=8 stop=1");
  platform.Clock().Advance(5s);
  PollGPS();
  EXPECT_EQ(dtrRaised(), opened + 1);
  platform.Clock().Advance(5100ms);
  PollGPS();
  EXPECT_EQ(dtrRaised(), opened + 2);
  EXPECT_THAT(LogStarting("GPS: nothing from port 4"), SizeIs(1));
  // Data again: the fix comes back and the timer starts over.
  SendAndPoll(kPartGga);
  EXPECT_TRUE(Gps().GPSValid);
  platform.Clock().Advance(9s);
  PollGPS();
  EXPECT_EQ(dtrRaised(), opened + 2);
}

TEST_F(PollGPSTest, TheMapProgramsReceiverIsNotRestarted) {
  auto dtrRaised = [&] { return std::count(lines->calls.begin(), lines->calls.end(), "DTR on"); };
  bool mapLinkUp = false;
  app().command.Hooks.MapMonkeyOn = [&] { return mapLinkUp; };
  PollGPS();
  const auto opened = dtrRaised();
  for (const char* screen : {"destinator_gps.skin", ""}) {
    app().screen.CurScreen = screen;
    mapLinkUp = std::string(screen).empty();
    Gps().GPSValid = true;
    platform.Clock().Advance(11s);
    PollGPS();
    EXPECT_TRUE(Gps().GPSValid) << screen;
    EXPECT_EQ(dtrRaised(), opened) << screen;
  }
}

TEST_F(PollGPSTest, TheMapProgramsSentencesTakeThePlaceOfTheReceiver) {
  std::vector<std::string> asked;
  app().command.Hooks.MapMonkeyOn = [] { return true; };
  Gps().Hooks.MapMonkeyRequest = [&](const std::string& request, const std::string& kind) {
    asked.push_back(request + " " + kind);
    std::string_view line = request == "GetNMEA|GGA" ? kPartGga : kPartRmc;
    return std::string(line.substr(0, line.size() - 2));
  };
  const std::string waiting = "$GPRMC,123519,A,1111.111,N";  // the port stays unread
  Send(waiting);
  const int queued = static_cast<int>(waiting.size());
  ASSERT_TRUE(receiver.WaitQueued(queued));
  Gps().Poll.GPSBuffer = "$GPGGA,unfinished";
  PollGPS();
  EXPECT_THAT(asked, ElementsAre("GetNMEA|GGA D3Request", "GetNMEA|RMC D3Request"));
  EXPECT_TRUE(Gps().GPSValid);
  EXPECT_NEAR(Gps().GPSLat, 48.1173, 1e-9);
  EXPECT_EQ(Gps().GPSHeading, 84);
  EXPECT_THAT(Buffer(), IsEmpty());
  EXPECT_EQ(receiver.Queued(), queued);
  // A link whose calls fail answers nothing: the fix stays.
  Gps().Hooks.MapMonkeyRequest = [](const std::string&, const std::string&) { return std::string(); };
  PollGPS();
  EXPECT_TRUE(Gps().GPSValid);
  EXPECT_NEAR(Gps().GPSLat, 48.1173, 1e-9);
}

class FakeServer final : public GpsServer {
 public:
  std::optional<bool> valid;
  std::optional<bool> Valid() override { return valid; }
  std::optional<double> Lat() override { return 51.5; }
  std::optional<double> Lon() override { return -0.12; }
  std::optional<double> Alt() override { return std::nullopt; }  // a property that fails
  std::optional<int16_t> Hdg() override { return 270; }
  std::optional<double> Speed() override { return 12.0; }
  std::optional<int16_t> Sats() override { return 9; }
};

TEST_F(PollGPSTest, TheGpsServerComesFirstWhileItHasAFix) {
  auto server = std::make_shared<FakeServer>();
  app().shell.GPSServ = server;
  server->valid = true;
  Gps().GPSAlt = 100;
  Send(kPartRmc);
  ASSERT_TRUE(receiver.WaitQueued(static_cast<int>(kPartRmc.size())));
  PollGPS();
  EXPECT_DOUBLE_EQ(Gps().GPSLat, 51.5);
  EXPECT_DOUBLE_EQ(Gps().GPSLon, -0.12);
  EXPECT_DOUBLE_EQ(Gps().GPSAlt, 100);
  EXPECT_EQ(Gps().GPSHeading, 270);
  EXPECT_EQ(Gps().GPSSats, 9);
  EXPECT_EQ(Gps().NMEASentences.Find("$GPRMC"), nullptr) << "the receiver is not read";
  // Without a fix the receiver supplies it.
  server->valid = false;
  PollGPS();
  EXPECT_NEAR(Gps().GPSLat, 48.1173, 1e-9);
  EXPECT_EQ(Gps().GPSHeading, 84);
}

TEST_F(PollGPSTest, NothingWhileHibernated) {
  app().screen.Services.shell.Hibernated = true;
  Send(kPartGga);
  ASSERT_TRUE(receiver.WaitQueued(static_cast<int>(kPartGga.size())));
  PollGPS();
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_EQ(receiver.Queued(), static_cast<int>(kPartGga.size()));
}

// What a broken receiver sends, each followed by a good GGA: nothing
// crashes, the unfinished text never passes 4 KiB, the fix before stays
// and the GGA after is applied.
TEST_F(PollGPSTest, GarbageIsBoundedAndTheNextGoodLineCounts) {
  std::mt19937 random(7);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string digits(1000, '7');
  static constexpr char kNuls[] = "$GPRMC,1\0\0,A,48\0" "07.038,N,01131.000\0,E,0\0" "99.0,\0,230394,,\r\n";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"1 MB at the wrong speed", noise},
      {"a line of 100,000 characters", "$GPRMC," + std::string(100'000, 'x') + "\r\n"},
      {"dollar alone", "$\r\n$\n$"},
      {"fields of 1,000 digits", Nmea("GPRMC," + digits + ",A," + digits + ",N," + digits + ",E," + digits + "," +
                                      digits + "," + digits) +
                                     Nmea("GPGGA,1,2,N,3,E,1," + digits + ",0.9," + digits + ",M")},
      {"NUL bytes", std::string(kNuls, sizeof kNuls - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SendAndPoll(kPartRmc);
    Gps().GPSValid = false;
    Gps().GPSAlt = 0;
    for (size_t at = 0; at < c.bytes.size(); at += 4096) {
      Send(std::string_view(c.bytes).substr(at, 4096));
      Poll();
      ASSERT_LE(Buffer().size(), kMaxGpsBuffer);
    }
    EXPECT_NEAR(Gps().GPSLat, 48.1173, 1e-9);
    EXPECT_NEAR(Gps().GPSLon, 11.516667, 1e-6);
    EXPECT_DOUBLE_EQ(Gps().GPSSpeed, 22.4);
    EXPECT_EQ(Gps().GPSHeading, 84);
    SendAndPoll("\r\n" + std::string(kPartGga));
    EXPECT_TRUE(Gps().GPSValid);
    EXPECT_DOUBLE_EQ(Gps().GPSAlt, 545.4);
    EXPECT_LE(Gps().NMEASentences.Kinds(), NmeaSentenceTable::kMaxKinds);
  }
  // Each kind of trouble is told, at most once a minute.
  EXPECT_THAT(LogStarting("WARNING! GPS: "), SizeIs(testing::Le(3)));
  EXPECT_THAT(LogStarting("WARNING! GPS: "), testing::Contains(HasSubstr("without a line end dropped")));
}

TEST_F(PollGPSTest, SentenceKindsAreCapped) {
  std::string many;
  for (int i = 0; i < 100; ++i) many += Nmea("PX" + std::to_string(1000 + i) + ",1");
  SendAndPoll(many);
  EXPECT_EQ(Gps().NMEASentences.Kinds(), NmeaSentenceTable::kMaxKinds);
  EXPECT_NE(Gps().NMEASentences.Find("$PX1000"), nullptr);
  EXPECT_EQ(Gps().NMEASentences.Find("$PX1099"), nullptr);
  // The kinds already kept are still brought up to date.
  SendAndPoll(Nmea("PX1000,2"));
  EXPECT_EQ(*Gps().NMEASentences.Find("$PX1000"), Stored(Nmea("PX1000,2")));
  EXPECT_THAT(LogStarting("WARNING! GPS: more than 64 kinds"), SizeIs(1));
}

}  // namespace gps_poll
}  // namespace dw::test
