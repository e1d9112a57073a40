// The real program, headless, changed by the skin item verbs: a start
// command gives the main menu's button another command that a real touch
// then runs, a label pushed over the bus and a custom indicator switched
// over the bus reach the composed frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

uint32_t ItemFrameRgb(const platform::Surface& frame, int x, int y) { return frame.Pixel(x, y) & 0xFFFFFFu; }

// True when some pixel inside (x, y, w, h) has the colour.
bool FrameHoldsRgb(const platform::Surface& frame, int x, int y, int w, int h, uint32_t rgb) {
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col)
      if (ItemFrameRgb(frame, col, row) == rgb) return true;
  return false;
}

TEST(ItemWordsSystem, AStartCommandGivesTheButtonTheCommandATouchThenRuns) {
  constexpr uint32_t kSecondScreenRgb = 0xCC3311;
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "startcommand=setbutton;1;load;second.skin\r\n";
  p.Prepare(options);
  // Before the start command the button runs a word nothing knows.
  p.dir.Write("skin/menu.skin",
              "DASHWRIGHT SKIN\r\nSKINNAME=Bus menu\r\nmenu.bmp,menu.bmp,menu.bmp,menu.bmp\r\nB,0,0,40,20,\"noop\"\r\n");
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("Executing: setbutton;1;load;second.skin")) << p.LogText();
  EXPECT_EQ(p.Send({"--input", "down 10 10", "--input", "up 10 10", "--pace", "50"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;second.skin")) << p.LogText();
  auto frame = p.FrameWhen([&](const platform::Surface& f) { return ItemFrameRgb(f, 60, 30) == kSecondScreenRgb; });
  ASSERT_TRUE(frame);
  EXPECT_EQ(ItemFrameRgb(*frame, 60, 30), kSecondScreenRgb);
  EXPECT_THAT(p.LogStarting("Executing: noop"), IsEmpty());
  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

TEST(ItemWordsSystem, ALabelPushedOverTheBusIsDrawn) {
  constexpr uint32_t kGreen = 0x00FF00;
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/labels";
  p.Prepare(options);
  // The green label carries a "custom" code: its text is whatever a program
  // pushes, which the once-a-second refresh leaves alone.
  p.dir.Write("skin/menu.skin",
              "DASHWRIGHT SKIN\r\nSKINNAME=Pushed label\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n"
              "L_SCREEN,10,8,180,30,255,0,0,16,\"Arial:B\",\"dwscreen\",\"left\"\r\n"
              "L_PUSHED,10,45,180,30,0,255,0,16,\"Arial:B\",\"customnote\",\"left\"\r\n");
  ASSERT_TRUE(p.Start(options));
  auto before = p.Frame();
  ASSERT_TRUE(before);
  EXPECT_FALSE(FrameHoldsRgb(*before, 10, 45, 180, 30, kGreen));
  EXPECT_EQ(p.Send({"setlabel;CustomNote;Hello"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: setlabel;CustomNote;Hello"));
  auto after = p.FrameWhen([&](const platform::Surface& f) { return FrameHoldsRgb(f, 10, 45, 180, 30, kGreen); });
  ASSERT_TRUE(after);
  EXPECT_TRUE(FrameHoldsRgb(*after, 10, 45, 180, 30, kGreen));
  EXPECT_FALSE(FrameHoldsRgb(*after, 10, 8, 180, 30, kGreen)) << "the other labels keep their texts";
  // Past the next refresh the pushed text is still drawn.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  auto later = p.Frame();
  ASSERT_TRUE(later);
  EXPECT_TRUE(FrameHoldsRgb(*later, 10, 45, 180, 30, kGreen));
  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

TEST(ItemWordsSystem, ACustomIndicatorSwitchedOverTheBusLightsAndGoesOut) {
  constexpr uint32_t kLitRgb = 0x0000FF;
  constexpr uint32_t kUnlitRgb = 0x808080;
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/indicators";
  p.Prepare(options);
  p.dir.Write("skin/menu.skin", "DASHWRIGHT SKIN\r\nSKINNAME=Indicator menu\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n"
                                "I,4,30,20,10,\"customheat\"\r\n");
  ASSERT_TRUE(p.Start(options));
  auto before = p.Frame();
  ASSERT_TRUE(before);
  EXPECT_EQ(ItemFrameRgb(*before, 10, 35), kUnlitRgb);

  EXPECT_EQ(p.Send({"setind;CustomHeat;on"}), 0);
  auto lit = p.FrameWhen([&](const platform::Surface& f) { return ItemFrameRgb(f, 10, 35) == kLitRgb; });
  ASSERT_TRUE(lit);
  EXPECT_EQ(ItemFrameRgb(*lit, 10, 35), kLitRgb);
  EXPECT_EQ(ItemFrameRgb(*lit, 23, 39), kLitRgb);
  EXPECT_EQ(ItemFrameRgb(*lit, 24, 35), kUnlitRgb) << "beside it the base";

  EXPECT_EQ(p.Send({"setind;customheat;off"}), 0);
  auto out = p.FrameWhen([&](const platform::Surface& f) { return ItemFrameRgb(f, 10, 35) == kUnlitRgb; });
  ASSERT_TRUE(out);
  EXPECT_EQ(ItemFrameRgb(*out, 10, 35), kUnlitRgb);
  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
