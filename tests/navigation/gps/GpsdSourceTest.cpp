// gpsd as the GPS server object, against a gpsd of the test's own on
// 127.0.0.1: the fix it reports through PollGPS, its validity, the
// receiver taking over, a gpsd that goes away and comes back, what a broken
// gpsd sends, and the object made (or not) from the settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "navigation/gps/GpsdSource.h"
#include "shell/SettingsReader.h"
#include "support/FakeGpsd.h"
#include "support/GpsReceiverFixture.h"

namespace dw::test {
namespace gpsd_source {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The raw string ends before the "\n" because an escape inside it would stay two characters, and
// gpsd's reports end with a real line end.
const std::string kDevices = R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/ttyUSB0"}]})" "\n";
// Eight satellites used of nine seen.
const std::string kSky =
    R"({"class":"SKY","device":"/dev/ttyUSB0","uSat":8,"satellites":[{"PRN":1,"used":true},{"PRN":2,"used":true},)"
    R"({"PRN":3,"used":true},{"PRN":4,"used":true},{"PRN":5,"used":true},{"PRN":6,"used":true},)"
    R"({"PRN":7,"used":true},{"PRN":8,"used":true},{"PRN":9,"used":false}]})" "\n";
// Starts with a comma because Tpv puts this text after the members it writes itself. At 3600/1852
// knots to the metre per second, the speed of 11.52 m/s comes to 22.39 knots.
const std::string kMoving = R"(,"altMSL":545.4,"track":84.4,"speed":11.52)";

// Each test runs the same path: Connect puts a source in the shell's GPSServ, Report writes to it
// from the fake gpsd and waits for the bytes, and PollGPS then brings them into the state that
// Gps() returns. Time moves only when a test advances the platform's clock, so the age limits are
// checked without waiting. The helpers return void because gtest's ASSERT macros need that.
class GpsdSourceTest : public GpsReceiverTest {
 protected:
  // Connects a source to the fake gpsd and makes it the GPS server object.
  void Connect() {
    std::string why;
    source = GpsdSource::Connect(platform.Loop(), {"127.0.0.1", gpsd.Port()}, &why);
    ASSERT_TRUE(source) << why;
    // Accepting after connecting works in one thread: the kernel completes a TCP connection to a
    // listening socket before anyone accepts it.
    ASSERT_TRUE(gpsd.AcceptWatch());
    // The shell and the fixture share the source, so a test can still ask for its descriptor and
    // connection state while PollGPS uses it.
    app().shell.GPSServ = source;
  }
  // Sends reports and waits until they reach the source's socket.
  void Report(const std::string& lines) {
    ASSERT_TRUE(gpsd.Send(lines));
    // Without this wait a poll could run before the bytes have crossed the loopback, and the test
    // would fail at random.
    WaitForSocket();
  }
  void WaitForSocket() {
    // A closed connection makes a socket readable too, so the same wait serves after Hang and
    // Stop. The result is 1 for a ready socket and 0 after two seconds of nothing. The descriptor
    // is asked for anew each time, since a reconnected source may have another.
    pollfd p{source->Descriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
  }
  std::vector<std::string> GpsWarnings() const { return LogStarting("WARNING! GPS: gpsd"); }

  FakeGpsd gpsd;
  std::shared_ptr<GpsdSource> source;
};

TEST_F(GpsdSourceTest, OnePollTakesGpsdsWholeFixAndLeavesTheReceiverUnread) {
  Connect();
  EXPECT_THAT(gpsd.request, HasSubstr("?WATCH="));
  EXPECT_THAT(gpsd.request, HasSubstr(R"("json":true)"));
  // The receiver's line waits on the port before the poll (a pseudo-terminal
  // hands written bytes over a moment later), so that an unread port shows.
  const std::string rmc = Nmea("GPRMC,120000,A,5000.000,N,00100.000,W,010.0,200.0,160326,,");
  // The receiver's place, speed and course all differ from gpsd's, so a value taken from the wrong
  // source shows in the checks below.
  Send(rmc);
  ASSERT_TRUE(receiver.WaitQueued(static_cast<int>(rmc.size())));
  // Three reports arrive before a single poll, which has to take them all: position from the
  // second, satellites from the third.
  Report(kDevices + FakeGpsd::Tpv(3, 48.1173, 11.516667, kMoving.c_str()) + kSky);
  PollGPS();
  const GpsState& gps = Gps();
  EXPECT_TRUE(gps.GPSValid);
  EXPECT_DOUBLE_EQ(gps.GPSLat, 48.1173);
  EXPECT_DOUBLE_EQ(gps.GPSLon, 11.516667);
  EXPECT_DOUBLE_EQ(gps.GPSAlt, 545.4);
  EXPECT_EQ(gps.GPSHeading, 84);
  EXPECT_NEAR(gps.GPSSpeed, 22.39, 0.005) << "11.52 m/s in knots";
  // A count of 9 here would mean that satellites merely seen were counted.
  EXPECT_EQ(gps.GPSSats, 8);
  EXPECT_EQ(receiver.Queued(), static_cast<int>(rmc.size())) << "the serial port is not read";
  EXPECT_EQ(gps.NMEASentences.Find("$GPRMC"), nullptr);
}

// Halves tell the rounding rules apart: 84.5 must give 84, where rounding halves up gives 85,
// while 85.5 gives 86. A track of 359.6 becomes 360 and is not wrapped to 0.
TEST_F(GpsdSourceTest, HeadingRoundsHalvesToEven) {
  Connect();
  for (const auto& [track, heading] : {std::pair{84.5, 84}, {85.5, 86}, {359.6, 360}, {0.4, 0}}) {
    const std::string more = ",\"track\":" + std::to_string(track);
    Report(FakeGpsd::Tpv(3, 1, 2, more.c_str()));
    PollGPS();
    EXPECT_EQ(Gps().GPSHeading, heading) << track;
  }
}

TEST_F(GpsdSourceTest, WithoutAFixTheReceiverSuppliesIt) {
  Connect();
  Send(std::string(kPartRmc) + std::string(kPartGga));
  ASSERT_TRUE(receiver.WaitQueued(static_cast<int>(kPartRmc.size() + kPartGga.size())));
  // Mode 1 is gpsd's "no fix". The report still carries a position, 10 and 20, to show that the
  // mode decides and not the presence of numbers.
  Report(FakeGpsd::Tpv(1, 10.0, 20.0));
  PollGPS();
  EXPECT_NEAR(Gps().GPSLat, 48.1173, 1e-9) << "the receiver's fix, not gpsd's";
  EXPECT_TRUE(Gps().GPSValid) << "from the receiver's GGA";
}

TEST_F(GpsdSourceTest, AReportOlderThanTenSecondsIsNoFix) {
  Connect();
  // Mode 2, a fix without altitude, is enough to be valid.
  Report(FakeGpsd::Tpv(2, 10.0, 20.0));
  PollGPS();
  EXPECT_TRUE(Gps().GPSValid);
  platform.Clock().Advance(10s);
  PollGPS();
  EXPECT_TRUE(Gps().GPSValid) << "ten seconds are still good";
  platform.Clock().Advance(1s);
  PollGPS();
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_DOUBLE_EQ(Gps().GPSLat, 10.0) << "the fix keeps its last values";
}

TEST_F(GpsdSourceTest, AGpsdThatGoesAwayIsWarnedOfOnceAndCalledAgainEveryTenSeconds) {
  Connect();
  Report(FakeGpsd::Tpv(3, 10.0, 20.0));
  PollGPS();
  ASSERT_TRUE(Gps().GPSValid);
  // The listening socket must outlive this hang-up, as the source is expected to call it again
  // below.
  gpsd.Hang();
  WaitForSocket();
  PollGPS();
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_FALSE(source->Connected());
  // The loss was noticed at second 0. These polls fall on seconds 1 to 9 and must not call; the
  // one after the loop falls on second 10 and must.
  for (int i = 0; i < 9; ++i) {
    platform.Clock().Advance(1s);
    PollGPS();
  }
  EXPECT_FALSE(gpsd.Knocking()) << "not called again within 10 s";
  platform.Clock().Advance(1s);
  PollGPS();
  ASSERT_TRUE(gpsd.Knocking());
  ASSERT_TRUE(gpsd.AcceptWatch());
  Report(FakeGpsd::Tpv(3, 11.0, 21.0));
  PollGPS();
  EXPECT_TRUE(Gps().GPSValid);
  EXPECT_DOUBLE_EQ(Gps().GPSLat, 11.0);
  EXPECT_THAT(GpsWarnings(), SizeIs(1));
  EXPECT_THAT(LogStarting("GPS: gpsd at 127.0.0.1:" + gpsd.Port() + " answers again"), SizeIs(1));
}

TEST_F(GpsdSourceTest, AGpsdThatStopsListeningCostsOneWarningWhileAway) {
  Connect();
  gpsd.Stop();
  WaitForSocket();
  // The polls cover seconds 0 to 39, long enough for several failed calls at ten-second intervals,
  // which must add no warnings of their own.
  for (int i = 0; i < 40; ++i) {
    PollGPS();
    platform.Clock().Advance(1s);
  }
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_THAT(GpsWarnings(), SizeIs(1));
}

struct BadReport {
  const char* name;
  std::string bytes;
};
// gtest finds this through the argument's namespace and prints the case's name in failures;
// otherwise it would dump the struct's bytes.
inline void PrintTo(const BadReport& c, std::ostream* out) { *out << c.name; }


class GpsdBadReportTest : public GpsdSourceTest, public ::testing::WithParamInterface<BadReport> {};

// What a broken gpsd sends between two good reports changes nothing.
TEST_P(GpsdBadReportTest, TheFixStaysAndTheConnectionToo) {
  Connect();
  Report(FakeGpsd::Tpv(3, 48.1173, 11.516667, kMoving.c_str()));
  PollGPS();
  // The clock stands still between the two reports, so the good fix cannot expire and any change
  // comes from these bytes.
  Report(GetParam().bytes);
  PollGPS();
  EXPECT_TRUE(Gps().GPSValid);
  EXPECT_DOUBLE_EQ(Gps().GPSLat, 48.1173);
  EXPECT_DOUBLE_EQ(Gps().GPSLon, 11.516667);
  EXPECT_DOUBLE_EQ(Gps().GPSAlt, 545.4);
  EXPECT_EQ(Gps().GPSHeading, 84);
  EXPECT_TRUE(source->Connected());
  EXPECT_THAT(GpsWarnings(), IsEmpty());
}

// The names become parts of test names, so they hold letters only. 1e400 is beyond a double's
// range, 91.5 and -181 lie just outside the limits of 90 and 180 degrees, and HalfAReport has no
// line end, so it never becomes a whole line.
INSTANTIATE_TEST_SUITE_P(
    Reports, GpsdBadReportTest,
    ::testing::Values(BadReport{"NotJson", "garbage{{{ \"class\":\n"},
                      BadReport{"NaNPosition", R"({"class":"TPV","mode":3,"lat":NaN,"lon":NaN,"altMSL":NaN})" "\n"},
                      BadReport{"InfiniteLatitude", R"({"class":"TPV","mode":3,"lat":1e400,"lon":2e400})" "\n"},
                      BadReport{"LatitudeOutOfRange", R"({"class":"TPV","mode":3,"lat":91.5,"lon":-181})" "\n"},
                      BadReport{"TextForANumber", R"({"class":"TPV","mode":3,"lat":"north","track":"x"})" "\n"},
                      BadReport{"UnknownClass", R"({"class":"GST","device":"x"})" "\n"},
                      BadReport{"HalfAReport", R"({"class":"TPV","mode":3,"lat":)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A line longer than libgps takes ends the connection with one warning; the
// fix keeps its values and nothing grows.
TEST_F(GpsdSourceTest, AMegabyteWithoutALineEndEndsTheConnection) {
  Connect();
  Report(FakeGpsd::Tpv(3, 48.1173, 11.516667));
  PollGPS();
  const std::string chunk(64 * 1024, 'x');
  // Sixteen chunks of 64 KB make the megabyte. The loop ends early once the source hangs up, and a
  // failed Send is then an expected end, not an error. Draining after each chunk keeps unread
  // bytes from piling up in the socket.
  for (int i = 0; i < 16 && source->Connected(); ++i) {
    if (!gpsd.Send(chunk)) break;
    WaitForSocket();
    source->Drain();
  }
  PollGPS();
  EXPECT_FALSE(source->Connected());
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_DOUBLE_EQ(Gps().GPSLat, 48.1173);
  EXPECT_THAT(GpsWarnings(), SizeIs(1));
}

// "usegpsserv=true" makes the object once the settings are read, wherever
// "gpsdserver" stands; a gpsd that does not answer makes none.
TEST_F(GpsdSourceTest, TheSettingsMakeTheObjectOnlyWhenGpsdAnswers) {
  RegisterGpsdSource(platform.Runtime().Objects(), platform.Loop());
  // The switch stands before the address on purpose: an object made while reading the first line
  // would not know this port yet.
  dir.Write("dw.ini", "usegpsserv=true\r\ngpsdserver=127.0.0.1:" + gpsd.Port() + "\r\n");
  LoadSettings();
  EXPECT_TRUE(dynamic_cast<GpsdSource*>(app().shell.GPSServ.get()));
  ASSERT_TRUE(gpsd.AcceptWatch());

  // Without this reset the object from the first load could remain and hide whether the second
  // load made one.
  app().shell.GPSServ.reset();
  gpsd.Stop();
  LoadSettings();
  EXPECT_EQ(app().shell.GPSServ, nullptr);
  const auto warnings = LogStarting("WARNING! GPS: gpsd at 127.0.0.1:" + gpsd.Port() + " does not answer");
  EXPECT_THAT(warnings, SizeIs(1));
  SendAndPoll(std::string(kPartGga));
  EXPECT_TRUE(Gps().GPSValid) << "the receiver is used";
}

// A missing port becomes 2947, and a given one must lie in 1 to 65535. Brackets round an IPv6
// address are removed, which keeps its colons apart from the port's. Spaces are dropped at the
// ends but refused inside, and the 20-digit port overflows 64 bits, so it must not wrap into
// range.
TEST(ParseGpsdServerTest, HostAndPortTexts) {
  struct Case {
    const char* text;
    std::optional<std::pair<std::string, std::string>> where;
  };
  const Case cases[] = {
      {"localhost:2947", std::pair{"localhost", "2947"}}, {" gps.local ", std::pair{"gps.local", "2947"}},
      {"[::1]:3000", std::pair{"::1", "3000"}},           {"[fe80::1]", std::pair{"fe80::1", "2947"}},
      {"127.0.0.1:65535", std::pair{"127.0.0.1", "65535"}}, {"", std::nullopt},
      {"host:0", std::nullopt},                            {"host:65536", std::nullopt},
      {"host:29x7", std::nullopt},                         {":2947", std::nullopt},
      {"[::1", std::nullopt},                              {"a b:2947", std::nullopt},
      {"host:99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = ParseGpsdServer(c.text);
    // Has to be an ASSERT: it guarantees that the expected value exists before it is dereferenced
    // below.
    ASSERT_EQ(got.has_value(), c.where.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(std::pair(got->host, got->port), *c.where) << c.text;
    }
  }
}

}  // namespace gpsd_source
}  // namespace dw::test
