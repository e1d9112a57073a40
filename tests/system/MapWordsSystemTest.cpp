// The real program, headless in a program folder, with the simulated map
// over the demo place table and the demo drive replayed as the GPS
// receiver: a touch on the map screen's "zoom+" button brings the map one
// step closer, and "calculate" on the route menu starts guidance along the
// route of the saved map, whose announcements follow the car.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/DemoMapProgram.h"

namespace dw::test {
namespace map_words_system {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Two waypoints on the demo drive's first street: where it starts, and the
// street's far end about a kilometre on.
constexpr const char* kRouteMap =
    "dashwright-map 1\n"
    "region 1\n"
    "view 39.799 -89.644 5\n"
    "style 0\n"
    "font 2\n"
    "waypoint 39.799 -89.644 0 Start\n"
    "waypoint 39.795204 -89.633403 0 Garage\n";

// An announcement every 100 metres of the last three kilometres, so the
// car passes one within seconds wherever it is on the street.
std::string EveryHundredMetres() {
  std::string ini;
  for (int d = 30; d >= 1; --d) {
    const std::string km = std::to_string(d / 10) + "." + std::to_string(d % 10);
    ini += "A" + km + "=In " + km + " Km,\r\n";
  }
  return ini;
}

bool MapAreaDiffers(const platform::Surface& a, const platform::Surface& b) {
  for (int y = 60; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return true;
  return false;
}

TEST(MapWordsSystem, TheMapScreensButtonsZoomTheMapAndStartGuidance) {
  ProgramLauncher program;
  const ProgramLauncher::Options options = DemoMapOptions("mapautozoom=false\r\n");
  PrepareDemoMap(program, options);
  std::ofstream(program.DataFolder() + "/mappoint.ptm", std::ios::binary) << kRouteMap;
  std::ofstream(program.ConfigFolder() + "/mappoint.ini", std::ios::binary) << EveryHundredMetres();
  ASSERT_TRUE(program.Start(options)) << program.LogText();

  ASSERT_EQ(program.Send({"load;mappoint_gps.skin"}), 0);
  const auto before = program.FrameWhen([](const platform::Surface& f) { return f.Pixel(300, 240) != 0; });
  ASSERT_TRUE(before) << program.LogText();
  // The overlay (8 x 4 design pixels, shown ten times as large) lies at the
  // bottom in the middle; its right half holds "zoom+".
  EXPECT_EQ(program.Send({"--input", "down 420 460", "--input", "up 420 460", "--pace", "50"}), 0);
  ASSERT_TRUE(program.WaitForLog("Executing: zoom+")) << program.LogText();
  // The map is drawn again at its next tick.
  const auto after = program.FrameWhen([&](const platform::Surface& f) { return MapAreaDiffers(*before, f); });
  ASSERT_TRUE(after);
  EXPECT_TRUE(MapAreaDiffers(*before, *after));

  // The map kept is one step closer: 5 becomes 4, and the route is kept.
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  std::ifstream saved(program.DataFolder() + "/mappoint.ptm", std::ios::binary);
  const std::string map((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_THAT(map, HasSubstr(" 4\nstyle 0\n")) << map;
  EXPECT_THAT(map, HasSubstr(" Garage\n")) << map;

  // Guidance moves the view to the whole route, so it runs in a second start.
  ASSERT_TRUE(program.Start(options)) << program.LogText();
  // Guidance measures from the car: the replayed receiver has a fix after
  // its first second, and the map's timer takes it.
  ASSERT_TRUE(WaitForReplayedFix(program)) << program.LogText();
  ASSERT_EQ(program.Send({"load;mappoint_gps.skin"}), 0);
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(program.Send({"menu;mappoint_menu_route.skin"}), 0);
  ASSERT_EQ(program.Send({"calculate"}), 0);
  EXPECT_TRUE(WaitFor([&] { return !program.LogStarting("MAP: In ").empty(); }, 15s)) << program.LogText();
  EXPECT_THAT(program.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
  EXPECT_THAT(program.LogStarting("ERROR: "), IsEmpty());
}

}  // namespace map_words_system
}  // namespace dw::test
