// The real program, headless, with the navigation program simulated from
// the demo drive ("mapmonkeysim=demo.mm" in the config folder): "mapmonkey"
// opens its screen, whose labels and "direction" indicator an outside
// program reads; "close" on that screen ends the link once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildState.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace mapmonkey_system {

using namespace std::chrono_literals;
using ::testing::SizeIs;

// Sends one request under the name P, the same name the request carries, and returns the printed
// answer, which comes without that prefix: "request;P;mm_city" gives "mm_city||N/A\n". The exit
// status is dropped, so a failed request shows up only as text that doesn't match.
std::string AskMonkey(ProgramLauncher& program, const std::string& request) {
  std::string out;
  program.Send({"--as", "P", "--wait", "1", request}, &out);
  return out;
}

// Holds the label and the indicator the test asks for, mm_distance and "direction". mm_city is on
// no label here, yet is still answered while the link is up.
constexpr const char* kMonkeyScreen =
    "DASHWRIGHT SKIN\r\n"
    "SKINNAME=Navigation program\r\n"
    "second.bmp,second.bmp,second.bmp,second.bmp\r\n"
    "I,2,2,16,16,\"direction\"\r\n"
    "L_DIST,20,2,60,10,255,255,255,8,\"Arial\",\"mm_distance\",\"\"\r\n"
    "L_ROAD,20,12,60,10,255,255,255,8,\"Arial\",\"mm_nextroad\",\"\"\r\n"
    "B,0,20,40,20,\"close\"\r\n";

TEST(MapMonkeySystem, TheSimulatedProgramReachesTheScreenUntilCloseEndsTheLinkOnce) {
  ProgramLauncher program;
  ProgramLauncher::Options options;
  options.ini = "mapmonkeysim=demo.mm\r\n";
  program.Prepare(options);
  // The ini names the drive without a folder, so the copy must lie in the config folder under that
  // same name before the program starts.
  std::filesystem::copy_file(std::string(DW_SOURCE_DIR) + "/data/tracks/demo.mm", program.ConfigFolder() + "/demo.mm");
  std::ofstream(program.File("skin/destinator_gps.skin"), std::ios::binary) << kMonkeyScreen;
  ASSERT_TRUE(program.Start(options)) << program.LogText();

  EXPECT_EQ(AskMonkey(program, "request;P;mm_city"), "mm_city||N/A\n") << "no link before its screen";
  ASSERT_EQ(program.Send({"mapmonkey"}), 0);
  std::string answer;
  // "mm_distance||N/A" has no unit and keeps the wait going. Either unit will do, as the distance
  // changes along the drive. The last answer stays in the variable for the failure message.
  EXPECT_TRUE(WaitFor(
      [&] {
        answer = AskMonkey(program, "request;P;mm_distance");
        return answer.starts_with("mm_distance||") && (answer.ends_with(" METERS\n") || answer.ends_with(" KM\n"));
      },
      3s))
      << answer << program.LogText();
  EXPECT_TRUE(WaitFor(
      [&] {
        answer = AskMonkey(program, "request;P;INDICATOR;direction");
        // A picture of the screen's skin folder.
        return answer.starts_with("INDICATOR||direction||/") && answer.find("/MM_") != std::string::npos &&
               answer.ends_with(".jpg\n");
      },
      3s))
      << answer;
  EXPECT_EQ(AskMonkey(program, "request;P;mm_city"), "mm_city||Springfield\n");

  ASSERT_EQ(program.Send({"close"}), 0);
  EXPECT_TRUE(WaitFor([&] { return (answer = AskMonkey(program, "request;P;mm_city")) == "mm_city||N/A\n"; }, 5s))
      << answer;
  EXPECT_TRUE(WaitFor([&] { return !program.LogStarting("Map Monkey: link ended").empty(); }, 5s));
  // A second "link ended" line could come after the first, so the count is taken only after this
  // pause; counting at once could miss it.
  std::this_thread::sleep_for(1500ms);
  EXPECT_THAT(program.LogStarting("Map Monkey: link ended"), SizeIs(1));
  EXPECT_THAT(program.LogStarting("Map Monkey: link loaded"), SizeIs(1));
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
}

}  // namespace mapmonkey_system
}  // namespace dw::test
