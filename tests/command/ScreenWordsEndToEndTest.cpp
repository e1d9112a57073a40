// A touch on a button's "load;" on a real skin folder, through the display's
// input and the dispatcher, and "exit" back to the main menu; each screen is
// seen on the composed frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "command/HandlerStages.h"
#include "skin/ScreenList.h"
#include "draw/DimmerWindow.h"
#include "platform/forms/Form.h"
#include "shell/App.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;

class ScreenWordsEndToEndTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    app().shell.skinpath = skins.Path();
    app().shell.transition = -1;
    skins.Write("general.ini",
                "originalwidth=80\r\noriginalheight=48\r\nshowwidth=80\r\nshowheight=48\r\n"
                "xposition=0\r\nyposition=0\r\n");
    skins.Write("menu.bmp", Bmp24(std::vector<uint32_t>(80 * 48, kMenuRgb), 80, 48));
    skins.Write("second.bmp", Bmp24(std::vector<uint32_t>(80 * 48, kSecondRgb), 80, 48));
    WriteSkin("menu.skin", "menu.bmp", "B,0,0,40,20,\"load;second.skin\"\r\n");
    WriteSkin("Second.skin", "second.bmp", "B,0,0,40,20,\"exit\"\r\n");
    // The main menu is built by the skin loader, as the start-up does.
    UnloadScreen(menu);
    menu = NewScreen();
    ASSERT_TRUE(LoadSkin(skins.Path(), "menu.skin", *menu, false));
    app().screen.Screens = {menu};
    app().screen.CurScreen = "menu.skin";
    menu->Window().Show();
    ClearLog();
  }
  void WriteSkin(const std::string& name, const std::string& picture, const std::string& body) {
    const std::string layers = picture + "," + picture + "," + picture + "," + picture;
    skins.Write(name, "DASHWRIGHT SKIN\r\nSKINNAME=" + name + "\r\n" + layers + "\r\n" + body);
  }
  // A finger on button 1 (top left) and off again, then one heartbeat tick.
  void TouchButton() {
    platform.Tap(20, 10);
    platform.Loop().RunFor(std::chrono::milliseconds(100));
  }
  static constexpr uint32_t kMenuRgb = 0x336699;
  static constexpr uint32_t kSecondRgb = 0xCC3311;
  static constexpr uint32_t kThirdRgb = 0x22AA44;
  TempDir skins;
};

TEST_F(ScreenWordsEndToEndTest, AButtonLoadsTheSecondScreenAndExitComesBack) {
  ASSERT_EQ(platform.FrameRgb(60, 30), kMenuRgb);
  TouchButton();
  ASSERT_EQ(app().screen.Screens.size(), 2u);
  ScreenHandle second = app().screen.Screens[1];
  EXPECT_EQ(second->Tag, "second.skin");
  EXPECT_EQ(app().screen.CurScreen, "second.skin");
  EXPECT_FALSE(menu->Window().Visible());
  EXPECT_TRUE(second->Window().Visible());
  EXPECT_EQ(platform.FrameRgb(60, 30), kSecondRgb);

  TouchButton();
  EXPECT_EQ(platform.FrameRgb(60, 30), kMenuRgb);
  EXPECT_TRUE(menu->Window().Visible());
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_FALSE(second->Window().Visible());
  EXPECT_EQ(cs().History.Size(), 1u);
  EXPECT_EQ(cs().MainScreen, "load;menu.skin");
  EXPECT_EQ(cs().LastScreen, "load;second.skin");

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

namespace dw::test {
namespace {

// The screen cache commands on the real skin loader: names outside the skin
// folder, a skin file broken after its first load, and a rebuild seen on
// the composed frame.
TEST_F(ScreenWordsEndToEndTest, CacheCommandsNeverLeaveAHalfBuiltSlot) {
  skins.Write("bad.skin", "NOT A SKIN\r\n");
  for (const char* cmd : {"\"preload;\"", "\"preload;../menu.skin\"", "\"preload;sub/second.skin\"",
                          "\"preload;bad.skin\"", "\"preload;missing.skin\"", "\"unloadscreen;../second.skin\""}) {
    SCOPED_TRACE(cmd);
    Run(cmd);
    EXPECT_EQ(app().screen.Screens.size(), 1u);
    EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  }
  Run("\"preload;Second.skin\"");
  ASSERT_EQ(app().screen.Screens.size(), 2u);
  ScreenHandle second = app().screen.Screens[1];
  EXPECT_EQ(second->Tag, "second.skin");
  EXPECT_FALSE(second->Window().Visible());
  TouchButton();
  ASSERT_EQ(app().screen.CurScreen, "second.skin");

  // Rebuilt from the edited file: a new screen in the same slot, drawn.
  skins.Write("menu.bmp", Bmp24(std::vector<uint32_t>(80 * 48, kThirdRgb), 80, 48));
  WriteSkin("Second.skin", "menu.bmp", "B,0,0,40,20,\"exit\"\r\n");
  Run("\"reloadscreen\"", second);
  ASSERT_EQ(app().screen.Screens.size(), 2u);
  ScreenHandle rebuilt = app().screen.Screens[1];
  EXPECT_NE(rebuilt, second);
  EXPECT_FALSE(second.Loaded());
  EXPECT_TRUE(rebuilt->Window().Visible());
  platform.Loop().RunFor(std::chrono::milliseconds(100));
  EXPECT_EQ(platform.FrameRgb(60, 30), kThirdRgb);

  // Broken now: the screen shown stays, with its handle.
  skins.Write("Second.skin", "NOT A SKIN\r\n");
  Run("\"reloadscreen;false\"", rebuilt);
  EXPECT_EQ(app().screen.Screens[1], rebuilt);
  EXPECT_TRUE(rebuilt.Loaded());
  EXPECT_TRUE(rebuilt->Window().Visible());
  EXPECT_EQ(platform.FrameRgb(60, 30), kThirdRgb);
}

}  // namespace
}  // namespace dw::test

namespace dw::test {
namespace {

// A skin file that is not there, through the real skin loader: "preload;"
// logs it once and answers 2 without an error screen and without a slot;
// "load;" of the same name shows the error screen (so the watch sees one).
TEST_F(ScreenWordsEndToEndTest, AMissingSkinIsLoggedNotFoundAndPreloadShowsNoErrorScreen) {
  std::vector<ErrorScrCall> errors;
  app().draw.Dimmer.OnErrorScr = [&](const ErrorScrCall& c) { errors.push_back(c); };
  struct Case {
    const char* cmd;
    StageResult result;
    size_t errorScreens;
  };
  const Case cases[] = {
      {"preload;x.skin", StageResult::Done, 0},
      {"PRELOAD;X.Skin", StageResult::Done, 0},
      {"load;x.skin", StageResult::Done, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    ClearLog();
    errors.clear();
    std::string cmd = c.cmd;
    bool repeat = false;
    EXPECT_EQ(ExecArgsCommand(cmd, menu, repeat), c.result);
    EXPECT_THAT(LogStarting("x.skin"), ElementsAre("x.skin not found."));
    EXPECT_EQ(errors.size(), c.errorScreens);
    ASSERT_EQ(app().screen.Screens.size(), 1u);
    EXPECT_EQ(app().screen.CurScreen, "menu.skin");
    EXPECT_TRUE(menu->Window().Visible());
  }
}

// A menu rebuilt while it is open is placed as a menu again: sized by its
// base picture and centred over the screen, not left where the loader puts
// a full screen.
TEST_F(ScreenWordsEndToEndTest, AMenuRebuiltWhileOpenIsPlacedAsAMenu) {
  skins.Write("small.bmp", Bmp24(std::vector<uint32_t>(40 * 24, kThirdRgb), 40, 24));
  WriteSkin("small.skin", "small.bmp", "B,0,0,10,10,\"reloadscreen\"\r\n");
  Run("\"menu;small.skin\"");
  ASSERT_EQ(app().screen.CurScreen, "small.skin");
  ASSERT_TRUE(app().skin.ResizeMenus);
  ScreenHandle small = app().screen.Screens[static_cast<size_t>(FindScreen("small.skin"))];
  const platform::Rect placed{20, 12, 40, 24};
  ASSERT_EQ(small->Window().Bounds(), placed);

  Run("\"reloadscreen\"", small);
  ScreenHandle rebuilt = app().screen.Screens[static_cast<size_t>(FindScreen("small.skin"))];
  ASSERT_NE(rebuilt, small);
  EXPECT_FALSE(small.Loaded());
  EXPECT_EQ(rebuilt->Window().Bounds(), placed);
  EXPECT_TRUE(rebuilt->Window().Visible());
  platform.Loop().RunFor(std::chrono::milliseconds(100));
  EXPECT_EQ(platform.FrameRgb(40, 24), kThirdRgb);  // the menu, centred
  EXPECT_EQ(platform.FrameRgb(5, 5), kMenuRgb);     // the main menu around it
}

}  // namespace
}  // namespace dw::test

namespace dw::test {
namespace {

// A screen loaded while a menu is up comes to the front, even when the
// screen the menu was shown over is newer than it and stays shown: what the
// frame shows is the screen the program counts as current, which takes the
// touches. Both ways a menu leads back to the (older) main menu: "main" on
// it, and "exit" on a menu opened again from a screen that was loaded from
// that same menu (the history then unwinds to the menu, below the screen).
TEST_F(ScreenWordsEndToEndTest, AScreenLoadedFromAMenuComesOverTheScreenTheMenuWasShownOver) {
  skins.Write("small.bmp", Bmp24(std::vector<uint32_t>(40 * 24, kThirdRgb), 40, 24));
  WriteSkin("small.skin", "small.bmp", "B,0,0,10,10,\"exit\"\r\n");
  struct Case {
    const char* name;
    bool fromTheMenu;      // second.skin is loaded from the menu (else from the main menu)
    const char* backHome;  // run on the menu opened over second.skin
  };
  const Case cases[] = {
      {"main on the menu", false, "\"main\""},
      {"exit on the menu opened again", true, "\"exit\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run("\"main\"", CurrentScreenHandle());
    ASSERT_EQ(app().screen.CurScreen, "menu.skin");
    if (c.fromTheMenu) {
      Run("\"menu;small.skin\"");
      Run("\"load;second.skin\"", app().screen.Screens[static_cast<size_t>(FindScreen("small.skin"))]);
    } else {
      Run("\"load;second.skin\"");
    }
    ScreenHandle second = app().screen.Screens[static_cast<size_t>(FindScreen("second.skin"))];
    ASSERT_EQ(app().screen.CurScreen, "second.skin");
    Run("\"menu;small.skin\"", second);
    ScreenHandle small = app().screen.Screens[static_cast<size_t>(FindScreen("small.skin"))];
    ASSERT_EQ(app().screen.CurScreen, "small.skin");
    platform.Loop().RunFor(std::chrono::milliseconds(100));
    ASSERT_EQ(platform.FrameRgb(5, 5), kSecondRgb) << "the menu over the second screen";

    Run(c.backHome, small);
    platform.Loop().RunFor(std::chrono::milliseconds(100));
    EXPECT_EQ(app().screen.CurScreen, "menu.skin");
    EXPECT_EQ(platform.FrameRgb(5, 5), kMenuRgb);
    EXPECT_EQ(platform.FrameRgb(40, 24), kMenuRgb) << "the menu is closed";
  }
}

}  // namespace
}  // namespace dw::test
