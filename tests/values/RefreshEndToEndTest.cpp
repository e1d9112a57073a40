// End to end on the headless display: a main menu built from its skin
// folder, with the services the program installs at its start; a touch on
// its button loads the second screen, whose refresh writes that screen's
// name into its label, and a clock label moves on with the fake clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "platform/text/FontTextPainter.h"
#include "platform/forms/Form.h"
#include "platform/text/TextPainter.h"
#include "shell/App.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"
#include "values/IndicatorValues.h"
#include "values/LabelText.h"
#include "values/ScreenRefresh.h"

namespace dw::test {
namespace {

// The background, the name text and the clock text have three different colours, so counting one
// exact colour in a rectangle tells text from background.
constexpr uint32_t kRefreshBaseRgb = 0x202020;
constexpr uint32_t kRefreshRed = 0xFF0000;
constexpr uint32_t kRefreshGreen = 0x00FF00;
// Both rectangles repeat the positions in the L_NAME and L_TIME lines of the skins below; change
// them together.
const platform::Rect kNameRect{10, 8, 180, 30};
const platform::Rect kTimeRect{10, 45, 180, 30};

class RefreshEndToEndTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    platform::InstallFontTextPainter();
    app().shell.fastmode = 0;
    app().shell.enableclipping = false;
    app().shell.transition = -1;
    app().shell.skinpath = skins.Path();
    // The original size equals the shown size, so skin coordinates are display pixels and the
    // rectangles and the tap point need no scaling.
    skins.Write("general.ini",
                "originalwidth=200\r\noriginalheight=120\r\nshowwidth=200\r\nshowheight=120\r\n"
                "xposition=0\r\nyposition=0\r\n");
    skins.Write("base.bmp", Bmp24(std::vector<uint32_t>(200 * 120, kRefreshBaseRgb), 200, 120));
    // Both skins share this line, so the name label has the same place, font and code on each
    // screen and only its text can differ.
    const std::string name = "L_NAME,10,8,180,30,255,0,0,16,\"Arial:B\",\"dwscreen\",\"left\"\r\n";
    // The button spans x 0 to 60 and y 90 to 120; the tap at 30, 105 hits its middle.
    WriteSkin("menu.skin", name + "L_TIME,10,45,180,30,0,255,0,16,\"Arial:B\",\"time\",\"ss\"\r\n" +
                               "B,0,90,60,30,\"load;second.skin\"\r\n");
    WriteSkin("second.skin", name);
    // What the program's start installs.
    InstallLabelServices();
    InstallIndicatorStates();
    InstallScreenRefresh();
    // Replaces the screen of the base fixture with one built from the skin folder.
    UnloadScreen(menu);
    menu = NewScreen();
    ASSERT_TRUE(LoadSkin(skins.Path(), "menu.skin", *menu, false));
    // LoadSkin is called directly here, so the list of screens and the current name are set by
    // hand to match it.
    app().screen.Screens = {menu};
    app().screen.CurScreen = "menu.skin";
  }
  void TearDown() override {
    // Takes back the painter installed in SetUp, so that it doesn't stay in place for later tests.
    platform::SetTextPainter(nullptr);
    CommandTest::TearDown();
  }
  void WriteSkin(const std::string& file, const std::string& body) {
    skins.Write(file, "DASHWRIGHT SKIN\r\nSKINNAME=" + file + "\r\nbase.bmp,base.bmp,base.bmp,base.bmp\r\n" + body);
  }
  // The pixels of r in the frame presented now, as 0x00RRGGBB.
  std::vector<uint32_t> Pixels(const platform::Rect& r) {
    platform.FrameRgb(0, 0);
    std::vector<uint32_t> out;
    const auto& frame = platform.Display().Frame();
    // Collects row by row, so two results are equal only when the same pixels have the same
    // colours. The mask drops the top byte, which the colour constants leave at zero.
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) out.push_back(frame.Pixel(x, y) & 0xFFFFFFu);
    return out;
  }
  // Counts exact matches only, so the tests ask for a minimum number of text pixels and not for a
  // fixed one.
  static size_t CountOf(const std::vector<uint32_t>& px, uint32_t rgb) {
    return static_cast<size_t>(std::count(px.begin(), px.end(), rgb));
  }

  TempDir skins;
};

TEST_F(RefreshEndToEndTest, TheSecondScreensLabelShowsItsNameAfterTheTouch) {
  menu->ShowForm();
  ASSERT_TRUE(menu->Window().Visible());
  EXPECT_EQ(menu->GetCaption(1), "menu.skin");
  const std::vector<uint32_t> menuName = Pixels(kNameRect);
  EXPECT_GT(CountOf(menuName, kRefreshRed), 20u) << "text pixels of the menu's name";

  platform.Tap(30, 105);
  platform.Loop().RunFor(std::chrono::milliseconds(100));
  ASSERT_EQ(app().screen.CurScreen, "second.skin");
  // The menu stays loaded under the second screen, which is appended behind it at index 1.
  ASSERT_EQ(app().screen.Screens.size(), 2u);
  ScreenHandle second = app().screen.Screens[1];
  ASSERT_TRUE(second->Window().Visible());
  EXPECT_EQ(second->GetCaption(1), "second.skin");
  const std::vector<uint32_t> secondName = Pixels(kNameRect);
  EXPECT_GT(CountOf(secondName, kRefreshRed), 20u) << "text pixels of the second screen's name";
  // Same rectangle and same colour, so a difference here means the new text was really drawn and
  // not just stored as a caption.
  EXPECT_NE(secondName, menuName) << "another text";
  ASSERT_TRUE(platform.Display().DumpPng(std::string(DW_BINARY_DIR) + "/refresh_second_screen.png"));
}

TEST_F(RefreshEndToEndTest, AClockLabelMovesOnBetweenTwoRefreshes) {
  menu->ShowForm();
  const std::string before = menu->GetCaption(2);
  // Label 2 is L_TIME, whose "ss" format gives two digits.
  ASSERT_EQ(before.size(), 2u) << before;
  const std::vector<uint32_t> first = Pixels(kTimeRect);
  ASSERT_GT(CountOf(first, kRefreshGreen), 10u);

  // The heartbeat refreshes once a second ("screenrefresh" is not set):
  // at its first tick, then a second later.
  platform.Loop().RunFor(std::chrono::milliseconds(1200));
  const std::string after = menu->GetCaption(2);
  EXPECT_NE(after, before);
  // The remainder covers the turn of the minute: 59 must be followed by 00, and (59 + 1) % 60 is
  // 0.
  EXPECT_EQ(std::stoi(after), (std::stoi(before) + 1) % 60) << "one second on";
  EXPECT_NE(Pixels(kTimeRect), first);
}

TEST_F(RefreshEndToEndTest, AScreenrefreshThatIsNoNumberRefreshesOnceASecond) {
  app().shell.Variables.Set("screenrefresh", "abc");
  menu->ShowForm();
  const std::string before = menu->GetCaption(2);
  // The two waits add up to 1200 ms, so the checks fall on either side of the one-second step.
  platform.Loop().RunFor(std::chrono::milliseconds(500));
  EXPECT_EQ(menu->GetCaption(2), before) << "not within half a second";
  platform.Loop().RunFor(std::chrono::milliseconds(700));
  EXPECT_NE(menu->GetCaption(2), before);
}

}  // namespace
}  // namespace dw::test
