// The real program, headless in a program folder with the map's pointer
// pictures beside it, the simulated map over the demo place table and the
// demo drive replayed as the GPS receiver: the map screen shows the map
// with the position pointer, and quitting saves mappoint.ptm, which the next
// run opens without complaint.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/ChildState.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace map_screen_system {

using namespace std::chrono_literals;
using ::testing::IsEmpty;

// The pointer pictures' blue fill.
constexpr uint32_t kPointerBlue = 0x1E6EF0;

ProgramLauncher::Options MapOptions() {
  ProgramLauncher::Options options;
  options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/map";
  const std::string src = DW_SOURCE_DIR;
  options.ini = "mapcontrol=simulated\r\nmapsimdata=" + src + "/data/maps/demo.csv\r\ncomdevice4=sim:" + src +
                "/data/tracks/demo.nmea\r\ngpsport=4\r\nmappointmap=1\r\n";
  return options;
}

bool ShowsPointer(const platform::Surface& frame) {
  for (int y = 40; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      if (platform::RgbOf(frame.Pixel(x, y)) == kPointerBlue) return true;
  return false;
}

TEST(MapScreenSystem, TheMapScreenShowsTheMapWithThePointerAndKeepsItsMapFile) {
  ProgramLauncher program;
  const ProgramLauncher::Options options = MapOptions();
  program.Prepare(options);
  std::filesystem::copy(std::string(DW_SOURCE_DIR) + "/data/MAPPOINTERS", program.File("MAPPOINTERS"));
  ASSERT_TRUE(program.Start(options)) << program.LogText();
  // The replayed receiver has a fix after its first second.
  auto valid = [&] {
    std::string out;
    program.Send({"--as", "P", "--class", "Trailhound.GPS", "--wait", "1", "--to", "Trailhound.GPS", "Valid"}, &out);
    return out == "Valid||True\n";
  };
  ASSERT_TRUE(WaitFor(valid, 20s)) << program.LogText();

  ASSERT_EQ(program.Send({"load;mappoint_gps.skin"}), 0);
  const auto frame = program.FrameWhen([](const platform::Surface& f) { return ShowsPointer(f); });
  ASSERT_TRUE(frame && ShowsPointer(*frame)) << program.LogText();
  const uint32_t middle = platform::RgbOf(frame->Pixel(300, 240));
  EXPECT_NE(middle, 0u) << "the map, not the black form";
  EXPECT_NE(middle, 0xFF00FFu);

  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  const std::string file = program.DataFolder() + "/mappoint.ptm";
  ASSERT_TRUE(std::filesystem::exists(file)) << program.LogText();
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  for (const auto& entry : std::filesystem::directory_iterator(program.DataFolder()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  EXPECT_THAT(program.LogStarting("ERROR: "), IsEmpty());
  EXPECT_THAT(program.LogStarting("WARNING! Map"), IsEmpty());

  // The second run opens the saved map.
  ASSERT_TRUE(program.Start(options)) << program.LogText();
  ASSERT_EQ(program.Send({"load;mappoint_gps.skin"}), 0);
  const auto again = program.FrameWhen([](const platform::Surface& f) { return platform::RgbOf(f.Pixel(300, 240)) != 0; });
  ASSERT_TRUE(again);
  EXPECT_NE(platform::RgbOf(again->Pixel(300, 240)), 0u);
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  EXPECT_THAT(program.LogStarting("ERROR: "), IsEmpty());
  EXPECT_THAT(program.LogStarting("WARNING! Map"), IsEmpty());
}

}  // namespace map_screen_system
}  // namespace dw::test
