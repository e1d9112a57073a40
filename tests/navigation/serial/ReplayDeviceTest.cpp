// The replayed receiver and sensor boards ("comdevice" & n = "sim:" & file)
// as the program opens and polls them: one second of a track a second of
// the loop's clock, the loop at its end, the board lines' LF CR ends, and
// files that cannot be replayed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "navigation/gps/PollGPS.h"
#include "navigation/serial/DevicePorts.h"
#include "navigation/serial/ReplayDevice.h"
#include "shell/FileManager.h"
#include "support/DebugLogFiles.h"
#include "support/DebugLogTexts.h"
#include "support/GpsReceiverFixture.h"
#include "support/SerialFixture.h"
#include "support/TempDir.h"

namespace dw::test {
namespace replay_device {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Three seconds of a drive north: each an RMC and a GGA, the first preceded
// by a water temperature.
std::string ThreeFixTrack() {
  return Nmea("SDMTW,18.5,C") + Nmea("GPRMC,120000,A,4800.000,N,01100.000,E,010.0,000.0,160326,,") +
         Nmea("GPGGA,120000,4800.000,N,01100.000,E,1,07,0.9,500.0,M,46.9,M,,") +
         Nmea("GPRMC,120001,A,4801.000,N,01100.000,E,010.0,000.0,160326,,") +
         Nmea("GPGGA,120001,4801.000,N,01100.000,E,1,07,0.9,501.0,M,46.9,M,,") +
         Nmea("GPRMC,120002,A,4802.000,N,01100.000,E,010.0,000.0,160326,,") +
         Nmea("GPGGA,120002,4802.000,N,01100.000,E,1,07,0.9,502.0,M,46.9,M,,");
}

class ReplayDeviceTest : public SerialTest {
 protected:
  static constexpr int kPort = 1;

  void SetUp() override {
    SerialTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    InstallSerialPorts();
  }
  void TearDown() override {
    CloseComPorts();
    CloseDebugLog();
    SerialTest::TearDown();
  }
  void UseReceiver(const std::string& device) {
    NameDevice(kPort, device);
    app().shell.gpsport = kPort;
    OpenComPorts();
  }
  static GpsState& Gps() { return app().navigation.gps; }
  std::vector<std::string> Log(std::string_view prefix) const {
    return TextsStarting(DebugLogTexts(dir.Read("debug.txt")), prefix);
  }

  TempDir dir;
};

TEST_F(ReplayDeviceTest, ATrackStepsOneFixASecondAndStartsOverAtItsEnd) {
  dir.Write("track.nmea", ThreeFixTrack());
  for (const std::string& device : {std::string("sim:track.nmea"), "sim:" + dir / "track.nmea"}) {
    SCOPED_TRACE(device);
    CloseComPorts();
    UseReceiver(device);
    ASSERT_TRUE(CommPort(kPort).PortIsOpen) << CommLastError().Source;
    std::vector<double> latitudes;
    for (int poll = 0; poll < 4; ++poll) {
      PollGPS();
      latitudes.push_back(Gps().GPSLat);
      platform.Clock().Advance(1s);
    }
    EXPECT_NEAR(latitudes[0], 48.0, 1e-9);
    EXPECT_NEAR(latitudes[1], 48 + 1.0 / 60, 1e-9);
    EXPECT_NEAR(latitudes[2], 48 + 2.0 / 60, 1e-9);
    EXPECT_NEAR(latitudes[3], 48.0, 1e-9) << "the fourth second is the first again";
    EXPECT_TRUE(Gps().GPSValid);
    std::string water = Nmea("SDMTW,18.5,C");
    water.pop_back();
    ASSERT_NE(Gps().NMEASentences.Find("$SDMTW"), nullptr);
    EXPECT_EQ(*Gps().NMEASentences.Find("$SDMTW"), water) << "sent CR LF ended";
  }
  EXPECT_THAT(Log("WARNING!"), IsEmpty());
  EXPECT_THAT(Log("Simulated device: replaying"), SizeIs(1)) << "logged once a run";
}

// A second nobody read waits for the next poll, as in a driver's queue, up
// to a bound: a poll after a long pause does not get the whole track.
TEST_F(ReplayDeviceTest, UnreadSecondsQueueUpToABound) {
  std::string track;
  for (int s = 0; s < 100; ++s) track += Nmea("GPRMC,120000,A,4800.000,N,01100.000,E,010.0,000.0,160326,,");
  dir.Write("long.nmea", track);
  UseReceiver("sim:long.nmea");
  platform.Clock().Advance(2500ms);
  std::vector<uint8_t> bytes;
  ASSERT_GT(CommRead(kPort, bytes, 4096), 0);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3) << "the open's second and two more";
  platform.Clock().Advance(60s);
  ASSERT_GT(CommRead(kPort, bytes, 1 << 20), 0);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(kReplayQueuedSeconds));
}

TEST_F(ReplayDeviceTest, BoardLinesGoOutOneASecondEndedLfCr) {
  dir.Write("board.txt", "1:2534\r\nV1600\r\n");
  NameDevice(5, "sim:board.txt");
  ASSERT_EQ(CommOpen(5, CommPortName(5), "baud=2400 parity=N data=8 stop=1"), 0);
  EXPECT_EQ(CommSetLine(5, kCommLineDtr, true), 0);
  std::vector<std::string> seen;
  std::vector<uint8_t> bytes;
  for (int second = 0; second < 3; ++second) {
    ASSERT_GT(CommRead(5, bytes, 1024), 0);
    seen.emplace_back(bytes.begin(), bytes.end());
    EXPECT_EQ(CommRead(5, bytes, 1024), 0) << "nothing more within the second";
    platform.Clock().Advance(1s);
  }
  EXPECT_THAT(seen, ElementsAre("1:2534\n\r", "V1600\n\r", "1:2534\n\r"));
  CommClose(5);
}

struct BadReplayFile {
  const char* name;
  const char* device;
  bool write;
  std::string content;
  const char* why;
};
inline void PrintTo(const BadReplayFile& c, std::ostream* out) { *out << c.name; }


class ReplayFileTroubleTest : public ReplayDeviceTest, public ::testing::WithParamInterface<BadReplayFile> {};

// The port behaves as an absent device: no fix, one line about the file
// however often the poll opens it again (the start-up's open of the port
// adds none of its own), and the silent receiver's restart.
TEST_P(ReplayFileTroubleTest, NoFixOneLineAndTheSilenceRestart) {
  const BadReplayFile& c = GetParam();
  if (c.write) dir.Write("bad.nmea", c.content);
  UseReceiver(c.device);
  EXPECT_FALSE(CommPort(kPort).PortIsOpen);
  for (int i = 0; i < 25; ++i) {
    PollGPS();
    platform.Clock().Advance(500ms);
  }
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_EQ(Gps().GPSLat, 0);
  EXPECT_EQ(Gps().NMEASentences.Kinds(), 0u);
  const auto lines = Log("WARNING! Simulated device:");
  ASSERT_THAT(lines, SizeIs(1));
  EXPECT_THAT(lines[0], HasSubstr(c.why));
  EXPECT_THAT(lines[0], HasSubstr("the port of \"" + std::string(c.device) + "\" gives no data"));
  EXPECT_THAT(Log("ERROR:"), IsEmpty());
  EXPECT_THAT(Log("GPS: nothing from port 1"), SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplayFileTroubleTest,
    ::testing::Values(BadReplayFile{"Missing", "sim:missing.nmea", false, "", "does not exist"},
                      BadReplayFile{"Empty", "sim:bad.nmea", true, "", "is empty"},
                      BadReplayFile{"OnlyBlankLines", "sim:bad.nmea", true, "\r\n\r\n\n", "is empty"},
                      BadReplayFile{"Binary", "sim:bad.nmea", true, std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10),
                                    "binary"},
                      BadReplayFile{"NoFileNamed", "sim:", false, "", "no file is named"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaySecondsTest, NmeaGroupsStartAtEachRmcAndOtherTextGoesALineASecond) {
  std::string why;
  const auto nmea = ReplaySeconds("$SDMTW,1*00\n$GPRMC,a\r\n$GPGGA,b\r\n\r\n$GNRMC,c\r$GPGGA,d", why);
  ASSERT_TRUE(nmea);
  EXPECT_THAT(*nmea, ElementsAre("$SDMTW,1*00\r\n$GPRMC,a\r\n$GPGGA,b\r\n", "$GNRMC,c\r\n$GPGGA,d\r\n"));
  // Without RMC every line is a second of its own.
  const auto board = ReplaySeconds("1:2534\nV1600", why);
  ASSERT_TRUE(board);
  EXPECT_THAT(*board, ElementsAre("1:2534\n\r", "V1600\n\r"));
}

}  // namespace replay_device
}  // namespace dw::test
