// The real program, headless in a program folder, with no receiver: the
// committed demo track replayed as "comdevice1=sim:demo.nmea" on
// "gpsport=1". Other programs read the fix through the GPS object over the
// bus, count as its clients while connected, and get nothing for texts it
// refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "platform/bus/BusClient.h"
#include "support/ChildState.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace gps_object_system {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using ::testing::StartsWith;

class GpsObjectSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramLauncher::Options options;
    options.ini = "gpsport=1\r\ncomdevice1=sim:demo.nmea\r\n";
    program.Prepare(options);
    std::filesystem::copy_file(std::string(DW_SOURCE_DIR) + "/data/tracks/demo.nmea",
                               program.ConfigFolder() + "/demo.nmea");
    ASSERT_TRUE(program.Start(options)) << program.LogText();
  }
  // A program with a window of the GPS object's class (or another) asking
  // a member: what it printed, one answer a line.
  std::string Ask(const std::string& member, const std::string& className = "Trailhound.GPS") {
    std::string out;
    program.Send({"--as", "P", "--class", className, "--wait", "1", "--to", "Trailhound.GPS", member}, &out);
    return out;
  }

  ProgramLauncher program;
};

TEST_F(GpsObjectSystem, TheReplayedTrackMovesTheFixOtherProgramsRead) {
  ASSERT_TRUE(WaitFor([&] { return Ask("Valid") == "Valid||True\n"; }, 20s)) << program.LogText();
  const std::string first = Ask("Lat");
  // The track moves on once a second (asked until it has; longer on a busy
  // machine).
  std::string second;
  WaitFor([&] { return (second = Ask("Lat")) != first; }, 15s);
  ASSERT_THAT(first, StartsWith("Lat||"));
  ASSERT_THAT(second, StartsWith("Lat||"));
  // The track lies between 39.795 and 39.804 north.
  EXPECT_NEAR(std::stod(first.substr(5)), 39.7995, 0.0045) << first;
  EXPECT_NEAR(std::stod(second.substr(5)), 39.7995, 0.0045) << second;
  EXPECT_NE(first, second) << "the car moves";
  EXPECT_THAT(Ask("nmea;$gpgga"), StartsWith("NMEA||$GPGGA,"));
  EXPECT_THAT(Ask("nmea;$gpgga"), testing::EndsWith("\r\n")) << "the stored line keeps its CR";
  EXPECT_EQ(Ask("NMEA;$XXX"), "NMEA||\n");
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
}

TEST_F(GpsObjectSystem, ClientsAreTheConnectedProgramsOfItsClass) {
  platform::BusClient other;
  ASSERT_TRUE(other.Connect(program.BusPath()));
  ASSERT_EQ(other.Request(platform::MakeAnnounce("Trailhound.GPS", "P2"), 5s), platform::BusClient::Result::Acked);
  EXPECT_EQ(Ask("Clients"), "Clients||2\n");
  other.Disconnect();
  EXPECT_TRUE(WaitFor([&] { return Ask("Clients") == "Clients||1\n"; }, 3s));
  EXPECT_EQ(program.Stop(), 0);
}

TEST_F(GpsObjectSystem, ClosePortLosesTheFixAtOnce) {
  ASSERT_TRUE(WaitFor([&] { return Ask("Valid") == "Valid||True\n"; }, 20s)) << program.LogText();
  EXPECT_EQ(Ask("ClosePORT"), "ClosePORT||\n");
  EXPECT_EQ(Ask("Valid"), "Valid||False\n");
  EXPECT_EQ(program.Stop(), 0);
}

TEST_F(GpsObjectSystem, RefusedTextsAreLoggedOnceEachAndNotAnswered) {
  EXPECT_EQ(Ask(std::string(60000, 'L')), "");
  EXPECT_EQ(Ask("NMEA"), "");
  EXPECT_EQ(Ask("Heading"), "");
  EXPECT_EQ(Ask("Lat", "SomeOtherClass"), "");
  ASSERT_TRUE(WaitFor([&] { return program.LogStarting("GPS object: ").size() >= 4; }, 5s)) << program.LogText();
  EXPECT_THAT(program.LogStarting("GPS object: "), SizeIs(4));
  EXPECT_THAT(program.LogStarting("GPS object: a text of 60000 characters"), SizeIs(1));
  EXPECT_THAT(program.LogStarting("GPS object: NMEA needs a sentence id"), SizeIs(1));
  EXPECT_THAT(program.LogStarting("GPS object: the GPS object has no member \"Heading\""), SizeIs(1));
  EXPECT_THAT(program.LogStarting("GPS object: a text from a program without a window"), SizeIs(1));
  EXPECT_THAT(Ask("Lat"), StartsWith("Lat||")) << "the program still answers";
  EXPECT_EQ(program.Stop(), 0);
}

// A receiver that sends GGA alone, replayed from a capture: the fix is
// GGA's position while GGA has a fix, and never a valid 0/0 without one.
struct GgaCapture {
  const char* name;
  const char* lines;
  const char* valid;
  double lat, lon;
};
inline void PrintTo(const GgaCapture& c, std::ostream* out) { *out << c.name; }

class GgaOnlyReceiverSystem : public ::testing::TestWithParam<GgaCapture> {
 protected:
  std::string Ask(const std::string& member) {
    std::string out;
    program.Send({"--as", "P", "--class", "Trailhound.GPS", "--wait", "1", "--to", "Trailhound.GPS", member}, &out);
    return out;
  }
  ProgramLauncher program;
};

TEST_P(GgaOnlyReceiverSystem, TheFixIsGgasOwn) {
  const GgaCapture& c = GetParam();
  ProgramLauncher::Options options;
  options.ini = "gpsport=1\r\ncomdevice1=sim:gga.nmea\r\n";
  program.Prepare(options);
  std::ofstream(program.ConfigFolder() + "/gga.nmea", std::ios::binary) << c.lines;
  ASSERT_TRUE(program.Start(options)) << program.LogText();
  // Two lines read: the fix has weighed the receiver's word twice.
  ASSERT_TRUE(WaitFor([&] { return Ask("nmea;$gpgga").find(",123502,") != std::string::npos; }, 20s))
      << program.LogText();
  EXPECT_EQ(Ask("Valid"), std::string("Valid||") + c.valid + "\n");
  const std::string lat = Ask("Lat"), lon = Ask("Lon");
  ASSERT_THAT(lat, StartsWith("Lat||"));
  ASSERT_THAT(lon, StartsWith("Lon||"));
  EXPECT_NEAR(std::stod(lat.substr(5)), c.lat, 1e-4) << lat;
  EXPECT_NEAR(std::stod(lon.substr(5)), c.lon, 1e-4) << lon;
  EXPECT_EQ(program.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Captures, GgaOnlyReceiverSystem,
    ::testing::Values(GgaCapture{"WithAFix",
                                 "$GPGGA,123501,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4E\r\n"
                                 "$GPGGA,123502,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4D\r\n",
                                 "True", 48.1173, 11.516667},
                      GgaCapture{"WithoutAFix",
                                 "$GPGGA,123501,,,,,0,00,,,M,,M,,*62\r\n"
                                 "$GPGGA,123502,,,,,0,00,,,M,,M,,*61\r\n",
                                 "False", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace gps_object_system
}  // namespace dw::test
