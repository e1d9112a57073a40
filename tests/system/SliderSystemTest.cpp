// The real program, headless, on a skin with one horizontal "$myvol$"
// slider: a touch at three quarters of the track sets the variable, queues
// the slider's event and moves the thumb in the composed frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

constexpr uint32_t kBaseRgb = 0x336699;
constexpr uint32_t kThumbRgb = 0xFFFF00;

uint32_t Rgb(const platform::Surface& frame, int x, int y) { return frame.Pixel(x, y) & 0xFFFFFFu; }

// Waits (at most 20 s) for a log text that holds part.
bool WaitForLogHolding(const ProgramLauncher& p, const std::string& part) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    for (const std::string& l : p.Log())
      if (l.find(part) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The launcher's options with the slider skin, named whole: g++ 12 raises a
// false overread alarm on the default skin path joined at run time.
ProgramLauncher::Options SliderSkin() {
  ProgramLauncher::Options options;
  options.skin = DW_SOURCE_DIR "/tests/fixtures/slider";
  return options;
}

TEST(SliderSystem, ATouchAtThreeQuartersSetsTheVariableQueuesTheEventAndMovesTheThumb) {
  ProgramLauncher p;
  ASSERT_TRUE(p.Start(SliderSkin()));
  // Track 20..180 across, thumb 16 px long: at 0 it covers 20..35.
  auto before = p.Frame();
  ASSERT_TRUE(before);
  EXPECT_EQ(Rgb(*before, 25, 30), kThumbRgb);
  EXPECT_EQ(Rgb(*before, 135, 30), kBaseRgb);

  EXPECT_EQ(p.Send({"--input", "down 140 30", "--input", "up 140 30", "--pace", "50"}), 0);
  ASSERT_TRUE(WaitForLogHolding(p, "\"ONSLDmyvol\""));
  // The variable shows in a command that names it (expanded before it runs).
  EXPECT_EQ(p.Send({"setvar;seen;$myvol$"}), 0);
  EXPECT_TRUE(p.WaitForLog("Executing: setvar;seen;49152"));
  for (const std::string& l : p.LogStarting("Command not executed"))
    EXPECT_EQ(l.find("ONSLD"), std::string::npos) << l;

  // At 49152 the thumb's left is (160 - 16) * 3 / 4 + 20 = 128; the frame
  // is asked for until the thumb has left 0.
  auto after = p.FrameWhen([](const platform::Surface& f) { return Rgb(f, 25, 30) == kBaseRgb; });
  ASSERT_TRUE(after);
  EXPECT_EQ(Rgb(*after, 25, 30), kBaseRgb);
  EXPECT_EQ(Rgb(*after, 127, 30), kBaseRgb);
  EXPECT_EQ(Rgb(*after, 128, 30), kThumbRgb);
  EXPECT_EQ(Rgb(*after, 143, 30), kThumbRgb);
  EXPECT_EQ(Rgb(*after, 144, 30), kBaseRgb);
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
