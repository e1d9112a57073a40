// The real program, headless in a program folder with the map's pointer
// pictures beside it, the simulated map over the demo place table and the
// demo drive replayed as the GPS receiver: the map screen shows the map
// with the position pointer at the replayed position, its timer writes the
// position into the green status row and moves the map under the pointer
// every second, and quitting saves mappoint.ptm, which the next run opens
// without complaint.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "support/DemoMapProgram.h"

namespace dw::test {
namespace map_screen_system {

using namespace std::chrono_literals;
using ::testing::IsEmpty;

// The pointer pictures' blue fill; the status row's text.
constexpr uint32_t kPointerBlue = 0x1E6EF0;
constexpr uint32_t kStatusGreen = 0x00FF00;

bool ShowsPointer(const platform::Surface& frame) {
  for (int y = 40; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      if (platform::RgbOf(frame.Pixel(x, y)) == kPointerBlue) return true;
  return false;
}

// The middle of the pointer's blue pixels; none without any.
std::optional<std::pair<int, int>> PointerAt(const platform::Surface& frame) {
  long sx = 0, sy = 0, n = 0;
  for (int y = 40; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      if (platform::RgbOf(frame.Pixel(x, y)) == kPointerBlue) sx += x, sy += y, ++n;
  if (n == 0) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(sx / n), static_cast<int>(sy / n));
}

int CountInRect(const platform::Surface& frame, int x0, int y0, int x1, int y1, uint32_t rgb) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += platform::RgbOf(frame.Pixel(x, y)) == rgb;
  return n;
}

bool SameRect(const platform::Surface& a, const platform::Surface& b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

TEST(MapScreenSystem, TheMapScreenShowsTheMapWithThePointerAndKeepsItsMapFile) {
  ProgramLauncher program;
  const ProgramLauncher::Options options = DemoMapOptions();
  PrepareDemoMap(program, options);
  ASSERT_TRUE(program.Start(options)) << program.LogText();
  ASSERT_TRUE(WaitForReplayedFix(program)) << program.LogText();
  ASSERT_EQ(program.Send({"load;mappoint_gps.skin"}), 0);
  // Once the timer has ticked: the status row written, the map on the car.
  const auto frame = program.FrameWhen([](const platform::Surface& f) {
    return ShowsPointer(f) && CountInRect(f, 0, 0, 800, 40, kStatusGreen) > 50;
  });
  ASSERT_TRUE(frame && ShowsPointer(*frame)) << program.LogText();
  const uint32_t middle = platform::RgbOf(frame->Pixel(300, 240));
  EXPECT_NE(middle, 0u) << "the map, not the black form";
  EXPECT_NE(middle, 0xFF00FFu);
  // The map follows the car: the pointer stands at the middle of the map
  // area (800 x 440 under the 40-pixel row), where the replayed position is.
  const auto at = PointerAt(*frame);
  ASSERT_TRUE(at);
  EXPECT_NEAR(at->first, 400, 12);
  EXPECT_NEAR(at->second, 40 + 220, 12);
  EXPECT_GT(CountInRect(*frame, 0, 0, 800, 40, kStatusGreen), 50) << "green status text";

  // Seconds later the drive has gone on: new figures in the status row, the
  // map moved under the pointer, which is still at the position.
  std::this_thread::sleep_for(3s);
  const auto later = program.Frame();
  ASSERT_TRUE(later);
  EXPECT_FALSE(SameRect(*frame, *later, 0, 0, 800, 40)) << "the status row is written every second";
  EXPECT_FALSE(SameRect(*frame, *later, 0, 40, 800, 480)) << "the map moved with the car";
  const auto laterAt = PointerAt(*later);
  ASSERT_TRUE(laterAt);
  EXPECT_NEAR(laterAt->first, 400, 12);
  EXPECT_NEAR(laterAt->second, 40 + 220, 12);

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
