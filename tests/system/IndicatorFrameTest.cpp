// The real program, headless, on a skin with one indicator and one picture
// line: the composed frame shows the indicator lit from layer 2 and the
// picture where its line put it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

constexpr uint32_t kOnRgb = 0x0000FF;
constexpr uint32_t kBaseRgb = 0x808080;
constexpr uint32_t kPictureRgb = 0xFFFF00;

uint32_t Rgb(const platform::Surface& frame, int x, int y) { return frame.Pixel(x, y) & 0xFFFFFFu; }

TEST(IndicatorFrame, IndicatorAndPictureLineReachTheFrame) {
  ProgramLauncher program;
  ProgramLauncher::Options options;
  options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/indicators";
  options.ini = "audiorepeat=true\r\n";
  ASSERT_TRUE(program.Start(options));

  // The heartbeat lights the indicator within a few ticks; wait for it (bounded).
  std::optional<platform::Surface> frame;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    frame = program.Frame();
    if (frame && Rgb(*frame, 10, 8) == kOnRgb) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  ASSERT_TRUE(frame.has_value());

  EXPECT_EQ(Rgb(*frame, 10, 8), kOnRgb) << "the indicator shows layer 2";
  EXPECT_EQ(Rgb(*frame, 4, 4), kOnRgb);
  EXPECT_EQ(Rgb(*frame, 23, 13), kOnRgb);
  EXPECT_EQ(Rgb(*frame, 24, 8), kBaseRgb) << "next to it the base";
  EXPECT_EQ(Rgb(*frame, 40, 20), kPictureRgb) << "the picture line's rectangle";
  EXPECT_EQ(Rgb(*frame, 59, 39), kPictureRgb);
  EXPECT_EQ(Rgb(*frame, 60, 39), kBaseRgb);
  EXPECT_EQ(program.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
