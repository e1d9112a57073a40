// The real program, headless: the refresh it installs at its start fills a
// label of the main menu and, after a touch loads the second screen, the
// same label there with that screen's name; the frame shows the text.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/PictureFixtures.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

constexpr uint32_t kLabelRed = 0xFF0000;

// Red pixels in the label's rectangle of the frame.
size_t RedInLabel(const platform::Surface& frame) {
  size_t n = 0;
  for (int y = 8; y < 38; ++y)
    for (int x = 10; x < 190; ++x) n += (frame.Pixel(x, y) & 0xFFFFFFu) == kLabelRed;
  return n;
}

TEST(RefreshSystem, TheSecondScreensLabelShowsItsNameAfterATouch) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.skin.clear();
  p.Prepare(options);
  p.dir.Write("skin/general.ini",
              "originalwidth=200\r\noriginalheight=120\r\nshowwidth=200\r\nshowheight=120\r\n"
              "xposition=0\r\nyposition=0\r\n");
  p.dir.Write("skin/base.bmp", Bmp24(std::vector<uint32_t>(200 * 120, 0x202020), 200, 120));
  const std::string head = "DASHWRIGHT SKIN\r\nSKINNAME=Refresh\r\nbase.bmp,base.bmp,base.bmp,base.bmp\r\n";
  const std::string label = "L_NAME,10,8,180,30,255,0,0,16,\"Arial:B\",\"dwscreen\",\"left\"\r\n";
  p.dir.Write("skin/menu.skin", head + label + "B,0,90,60,30,\"load;second.skin\"\r\n");
  p.dir.Write("skin/second.skin", head + label);
  ASSERT_TRUE(p.Start(options));

  auto menu = p.FrameWhen([](const platform::Surface& f) { return RedInLabel(f) > 20; });
  ASSERT_TRUE(menu.has_value());
  ASSERT_GT(RedInLabel(*menu), 20u) << "the main menu's label is filled";

  EXPECT_EQ(p.Send({"--input", "down 30 105", "--input", "up 30 105", "--pace", "50"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;second.skin"));
  const size_t menuRed = RedInLabel(*menu);
  auto second = p.FrameWhen([&](const platform::Surface& f) { return RedInLabel(f) > 20 && RedInLabel(f) != menuRed; });
  ASSERT_TRUE(second.has_value());
  EXPECT_GT(RedInLabel(*second), 20u);
  EXPECT_NE(RedInLabel(*second), menuRed) << "\"second.skin\" is not \"menu.skin\"";
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
