/*
 * Tests how the dimmer follows its level and how a menu window is placed. The dimmer tests record
 * each window call as text and compare the list, along with the remembered level, after
 * SetDimmerLevel runs under various screen states. The placement tests build a screen with a base
 * picture of a chosen size and compare the window's bounds after PlaceMenuForm.
 */
#include "skin/MenuAndDimmer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "draw/MemoryBitmap.h"
#include "platform/forms/Form.h"
#include "screen/SkinForm.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

class DimmerTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    ScreenHandle menu = NewScreen();
    menu->Tag = "menu.skin";
    // These bounds come back in the expected "Move 10 20 800 480", since the dimmer covers the
    // main menu's window.
    menu->Window().SetBounds(10, 20, 800, 480);
    app().screen.Screens.push_back(menu);
    app().screen.CurScreen = "menu.skin";
    app().draw.Dimmer.OnWindowCall = [this](const std::string& call) { calls.push_back(call); };
  }
  std::string Var() { return app().shell.Variables.Get("dimmerlevel").value_or("<missing>"); }
  std::vector<std::string> calls;
};

TEST_F(DimmerTest, ALevelShowsTheDimmerOverTheMainMenuAndIsRemembered) {
  SetDimmerLevel(40, false);
  // The level is a percentage of 255: 40 * 255 / 100 = 102.
  EXPECT_EQ(calls, (std::vector<std::string>{"Move 10 20 800 480", "SetOpacity 102", "SetClickThrough 1",
                                             "SetTopMost", "Show"}));
  EXPECT_EQ(Var(), "40");
  calls.clear();
  SetDimmerLevel(40, false);  // the same level again
  EXPECT_TRUE(calls.empty());
  // The spoilt variable shows that passing true applies an unchanged level in full, with all five
  // window calls and the variable written again.
  app().shell.Variables.Set("dimmerlevel", "x");
  SetDimmerLevel(40, true);
  EXPECT_EQ(calls.size(), 5u);
  EXPECT_EQ(Var(), "40");
  calls.clear();
  // Level 0 only hides the window; the remembered 40 stays, so passing dimmerlevel back in shows
  // the dimmer again.
  SetDimmerLevel(0, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"Hide"}));
  EXPECT_EQ(app().skin.dimmerlevel, 40);
  EXPECT_EQ(Var(), "40");
  calls.clear();
  SetDimmerLevel(app().skin.dimmerlevel, false);
  EXPECT_EQ(calls.back(), "Show");
}

TEST_F(DimmerTest, OutOfRangeLevelsAndErrorScreensChangeNothing) {
  for (int level : {86, -1}) SetDimmerLevel(level, true);
  app().draw.Dimmer.ErrorScr("Title", "Subject", "Message", -1);
  SetDimmerLevel(40, true);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Var(), "<missing>");
}

TEST_F(DimmerTest, TheBuiltInVideoScreenHidesTheDimmer) {
  SetDimmerLevel(30, false);
  calls.clear();
  app().screen.CurScreen = "video_player.skin";
  app().shell.builtinvideo = true;
  SetDimmerLevel(50, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"Hide"}));
  // With LastDimmer at -1, the later call with 30 is not taken for a repeat, while the variable
  // still holds 30 and not the 50 asked for here.
  EXPECT_EQ(app().skin.LastDimmer, -1);
  EXPECT_EQ(Var(), "30");
  app().screen.CurScreen = "menu.skin";
  calls.clear();
  SetDimmerLevel(30, false);  // after the video screen, the same level applies again
  EXPECT_EQ(calls.back(), "Show");
}

class PlaceMenuTest : public test::AppTest {
 protected:
  // A menu screen designed 800x480, shown 800x480, whose base picture is
  // baseW x baseH.
  SkinForm& Menu(int baseW, int baseH, int posX, int posY) {
    app().shell.fastmode = 0;
    handle = NewScreen();
    SkinForm& s = *handle;
    s.OW = 800;
    s.OH = 480;
    s.W = 800;
    s.H = 480;
    s.PosX = posX;
    s.PosY = posY;
    auto base = std::make_shared<MemoryBitmap>();
    EXPECT_TRUE(base->CreateAtSize(baseW, baseH));
    s.DCPic(3, base);
    // No case expects this starting place, so a placement that did nothing would fail.
    s.Window().SetBounds(5, 5, 800, 480);
    return s;
  }
  ScreenHandle handle;
};

TEST_F(PlaceMenuTest, SizesByTheBasePictureAndCentresOrFixes) {
  // Centring halves the free space: (800 - 400) / 2 = 200. Two negative places give a fixed spot,
  // -20 and -30 becoming 20 and 30, but x alone shifts the centred place, 200 - 20 = 180.
  struct Case { int baseW, baseH, posX, posY; platform::Rect want; const char* name; };
  const Case cases[] = {
      {400, 480, 0, 0, {200, 0, 400, 480}, "half width, centred"},
      {400, 240, -20, -30, {20, 30, 400, 240}, "both given: fixed place"},
      {400, 240, -20, 0, {180, 120, 400, 240}, "only x given: shifted left"},
      {800, 480, 0, 0, {0, 0, 800, 480}, "full size"},
  };
  for (const auto& c : cases) {
    SkinForm& s = Menu(c.baseW, c.baseH, c.posX, c.posY);
    PlaceMenuForm(true, s);
    EXPECT_EQ(s.Window().Bounds(), c.want) << c.name;
  }
  SkinForm& s = Menu(400, 480, 0, 0);
  PlaceMenuForm(false, s);
  EXPECT_EQ(s.Window().Bounds(), (platform::Rect{5, 5, 800, 480}));
}

}  // namespace
}  // namespace dw
