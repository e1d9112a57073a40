// A button's "load;" on a real skin folder through the dispatcher, and
// "exit" back to the main menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "platform/Form.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;

class ScreenCommandsEndToEndTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    app().shell.skinpath = skins.Path();
    app().shell.transition = -1;
    skins.Write("general.ini",
                "originalwidth=80\r\noriginalheight=48\r\nshowwidth=80\r\nshowheight=48\r\n"
                "xposition=0\r\nyposition=0\r\n");
    skins.Write("base.bmp", Bmp24(std::vector<uint32_t>(80 * 48, 0x336699), 80, 48));
    WriteSkin("menu.skin", "B,0,0,40,20,\"load;second.skin\"\r\n");
    WriteSkin("Second.skin", "B,0,0,40,20,\"exit\"\r\n");
    // The main menu is built by the skin loader, as the start-up does.
    UnloadScreen(menu);
    menu = NewScreen();
    ASSERT_TRUE(LoadSkin(skins.Path(), "menu.skin", *menu, false));
    app().screen.Screens = {menu};
    app().screen.CurScreen = "menu.skin";
    menu->Window().Show();
    ClearLog();
  }
  void WriteSkin(const std::string& name, const std::string& body) {
    skins.Write(name, "DASHWRIGHT SKIN\r\nSKINNAME=" + name + "\r\nbase.bmp,base.bmp,base.bmp,base.bmp\r\n" + body);
  }
  // What a press of button 1 of a screen hands to the dispatcher (the
  // button keeps its command in double quotes).
  void PressButton(const ScreenHandle& s) {
    std::string command = s->ButtonTable().at(1).Command;
    command = command.substr(1, command.size() - 2);
    Exec("\"ONBTNPRESS||" + command + "\"", s);
  }
  TempDir skins;
};

TEST_F(ScreenCommandsEndToEndTest, AButtonLoadsTheSecondScreenAndExitComesBack) {
  PressButton(menu);
  ASSERT_EQ(app().screen.Screens.size(), 2u);
  ScreenHandle second = app().screen.Screens[1];
  EXPECT_EQ(second->Tag, "second.skin");
  EXPECT_EQ(app().screen.CurScreen, "second.skin");
  EXPECT_FALSE(menu->Window().Visible());
  EXPECT_TRUE(second->Window().Visible());

  PressButton(second);
  EXPECT_TRUE(menu->Window().Visible());
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_FALSE(second->Window().Visible());
  EXPECT_EQ(cs().History.Size(), 1u);
  EXPECT_EQ(cs().MainScreen, "load;menu.skin");
  EXPECT_EQ(cs().LastScreen, "load;second.skin");

  // The dispatcher's lines name the three commands in their order.
  // The dispatcher's lines, in order. "main" from the history runs again
  // from the exit test (turned into "load;menu.skin" above), so it has no
  // line of its own.
  EXPECT_THAT(LogStarting("Executing: "), ElementsAre("Executing: load;second.skin", "Executing: exit"));
  EXPECT_THAT(LogStarting("Enter Exec: "),
              ElementsAre("Enter Exec: False, menu.skin, \"ONBTNPRESS||load;second.skin\", False",
                          "Enter Exec: False, second.skin, \"ONBTNPRESS||exit\", False"));
}

}  // namespace
}  // namespace dw::test
