// The real program, headless, without a receiver or boards: a replayed
// track on "gpsport" and a replayed temperature board on "tcomport" reach
// the position and sensor label codes an outside program requests, and the
// heartbeat's nearest-place search names the town of a small zips.dat.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildState.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace position_codes_system {

using namespace std::chrono_literals;

std::string Ask(ProgramLauncher& program, const std::string& request) {
  std::string out;
  program.Send({"--as", "P", "--wait", "1", request}, &out);
  return out;
}

bool AllDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// "gpsspd||" whole km/h " Km/h", a line end, "gpshdg||" whole degrees.
bool SpeedThenHeading(const std::string& answer) {
  const size_t end = answer.find('\n');
  if (end == std::string::npos) return false;
  const std::string speed = answer.substr(0, end), heading = answer.substr(end + 1);
  return speed.starts_with("gpsspd||") && speed.ends_with(" Km/h") &&
         AllDigits(speed.substr(8, speed.size() - 8 - 5)) && heading.starts_with("gpshdg||") &&
         heading.ends_with("\n") && AllDigits(heading.substr(8, heading.size() - 9));
}

// A sentence with its checksum and line end.
std::string Sentence(const std::string& body) {
  unsigned char sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

TEST(PositionCodesSystem, TheReplayedTrackAndBoardReachTheLabels) {
  ProgramLauncher program;
  ProgramLauncher::Options options;
  options.ini = "gpsport=1\r\ncomdevice1=sim:demo.nmea\r\ntcomport=5\r\ncomdevice5=sim:board.txt\r\ntemp1=C\r\n";
  program.Prepare(options);
  std::filesystem::copy_file(std::string(DW_SOURCE_DIR) + "/data/tracks/demo.nmea",
                             program.ConfigFolder() + "/demo.nmea");
  std::ofstream(program.ConfigFolder() + "/board.txt", std::ios::binary) << "1:2150\n";
  ASSERT_TRUE(program.Start(options)) << program.LogText();

  // A speed, then a heading, each answered in its own line.
  std::string answer;
  EXPECT_TRUE(
      WaitFor([&] { return SpeedThenHeading(answer = Ask(program, "request;P;gpsspd||request;P;gpshdg")); }, 20s))
      << answer;
  EXPECT_TRUE(WaitFor([&] { return (answer = Ask(program, "request;P;temp1")) == "temp1||21.5C\n"; }, 20s))
      << answer << program.LogText();
  EXPECT_EQ(Ask(program, "request;P;volt1"), "volt1||N/A\n");  // no voltage board
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
}

TEST(PositionCodesSystem, TheHeartbeatNamesTheNearestTown) {
  ProgramLauncher program;
  ProgramLauncher::Options options;
  options.ini = "gpsport=1\r\ncomdevice1=sim:still.nmea\r\nlocaldatacaptureinterval=3\r\n";
  program.Prepare(options);
  // One fix, repeated: 39.799 N, 89.644 W.
  std::ofstream(program.ConfigFolder() + "/still.nmea", std::ios::binary)
      << Sentence("GPRMC,120000.00,A,3947.9400,N,08938.6400,W,000.0,000.0,160326,,,A")
      << Sentence("GPGGA,120000.00,3947.9400,N,08938.6400,W,1,09,0.9,182.0,M,-33.9,M,,");
  // The town 0.7 miles north comes first, the one 0.5 miles south second.
  std::ofstream(program.ConfigFolder() + "/zips.dat", std::ios::binary)
      << "\"zip code\",\"latitude\",\"longitude\",\"city\",\"state\",\"county\"\r\n"
      << "\"62702\",\" 39.809132\",\" -89.644000\",\"North Town\",\"IL\",\"Sangamon\"\r\n"
      << "\"62703\",\" 39.791763\",\" -89.644000\",\"South Town\",\"IL\",\"Sangamon\"\r\n";
  ASSERT_TRUE(program.Start(options)) << program.LogText();
  std::string answer;
  EXPECT_TRUE(WaitFor([&] { return (answer = Ask(program, "request;P;currentcity")) == "currentcity||South Town\n"; },
                      10s))
      << answer << program.LogText();
  EXPECT_EQ(Ask(program, "request;P;currentzip"), "currentzip||62703\n");
  EXPECT_EQ(Ask(program, "request;P;currentcounty"), "currentcounty||Sangamon\n");
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
}

}  // namespace position_codes_system
}  // namespace dw::test
