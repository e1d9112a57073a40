// A main menu loaded from a skin folder with a movie from a Flash line and a
// jog wheel set up in code: a command the movie sends and a press on the
// wheel's centre key both load the second screen, through the dispatcher.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "draw/Flash.h"
#include "draw/TouchWheel.h"
#include "platform/forms/Form.h"
#include "platform/forms/TimerControl.h"
#include "skin/SkinLoader.h"
#include "support/MoviePlayers.h"
#include "support/PictureFixtures.h"
#include "support/WheelLines.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;

class WheelAndMovieEndToEndTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    app().shell.skinpath = skins.Path();
    app().shell.transition = -1;
    app().shell.fastmode = 0;
    skins.Write("general.ini",
                "originalwidth=400\r\noriginalheight=300\r\nshowwidth=400\r\nshowheight=300\r\n"
                "xposition=0\r\nyposition=0\r\n");
    skins.Write("menu.bmp", Bmp24(std::vector<uint32_t>(400 * 300, 0x336699), 400, 300));
    skins.Write("second.bmp", Bmp24(std::vector<uint32_t>(400 * 300, 0xCC3311), 400, 300));
    WriteSkin("menu.skin", "menu.bmp");
    WriteSkin("second.skin", "second.bmp");
    UnloadScreen(menu);
    menu = NewScreen();
    ASSERT_TRUE(LoadSkin(skins.Path(), "menu.skin", *menu, false));
    app().screen.Screens = {menu};
    app().screen.CurScreen = "menu.skin";

    menu->AddFlash("F,10,10,80,40,\"clock.swf\"");
    TouchWheel& wheel = menu->LoadWheel();
    wheel.SetBounds(100, 50, 200, 200);
    menu->ShowTW = true;
    wheel.Tag = WheelLine({{4, "load;second.skin"}});
    menu->ShowForm();
    ClearLog();
  }
  void WriteSkin(const std::string& name, const std::string& picture) {
    const std::string layers = picture + "," + picture + "," + picture + "," + picture;
    skins.Write(name, "DASHWRIGHT SKIN\r\nSKINNAME=" + name + "\r\n" + layers + "\r\n");
  }
  void Tick() { platform.Loop().RunFor(std::chrono::milliseconds(100)); }

  TempDir skins;
};

TEST_F(WheelAndMovieEndToEndTest, TheMoviesCommandAndTheWheelsCentreKeyBothLoadTheSecondScreen) {
  ASSERT_TRUE(menu->SF[1]->Visible()) << "the first show shows the movie";
  EXPECT_EQ(menu->SF[1]->Movie(), skins.Path() + "clock.swf");
  PlayerOf(*menu->SF[1]).SendCommand("load;second.skin", "");
  Tick();
  EXPECT_EQ(app().screen.CurScreen, "second.skin");

  // Back to the menu as the second screen's button would go.
  ASSERT_EQ(app().screen.Screens.size(), 2u);
  Run("\"load;menu.skin\"", app().screen.Screens[1]);
  ASSERT_EQ(app().screen.CurScreen, "menu.skin");
  platform.Tap(200, 150);  // the wheel's centre
  EXPECT_EQ(app().screen.CurScreen, "second.skin");
  EXPECT_THAT(LogStarting("Executing: "), ElementsAre("Executing: load;second.skin", "Executing: load;menu.skin",
                                                      "Executing: load;second.skin"));
}

}  // namespace
}  // namespace dw::test
