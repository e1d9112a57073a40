// A loaded main menu on the headless display: a press and release injected
// as display input reach the dispatcher with the button's press text, and
// while pressed the frame shows the pressed picture in the button only.
#include <gmock/gmock.h>

#include "command/EventNames.h"
#include "command/Exec.h"
#include "platform/forms/Form.h"
#include "skin/SkinFixture.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;

// Writes a small skin to disk and loads it with the real loader. The design and shown sizes are
// both 80 by 48, so skin coordinates are frame pixels. Each of the four layers has one plain
// colour, so a single pixel tells which layer is showing.
class TouchSystemTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    app().shell.fastmode = 0;
    app().shell.enableclipping = false;
    BuildEventNames();
    skin.Write("general.ini",
               "originalwidth=80\r\noriginalheight=48\r\nshowwidth=80\r\nshowheight=48\r\nxposition=0\r\nyposition=0\r\n");
    Picture("base.bmp", 0x808080);
    Picture("off.bmp", 0xFF0000);
    Picture("on.bmp", 0x0000FF);
    Picture("down.bmp", 0x00FF00);
    skin.Write("menu.skin", "DASHWRIGHT SKIN\r\nSKINNAME=Menu\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n"
                            "B,10,10,20,10,\"hello;there\"\r\n");
    app().screen.Screens = {handle};
    ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", screen(), false));
    app().screen.CurScreen = "menu.skin";
    screen().Window().Show();
    // Catches the word "hello" and keeps the whole command it came with. Returning Done ends the
    // handling here.
    app().command.Handlers.ArgsWords.Add("hello", [this](std::string& Cmd, ScreenHandle, bool&) {
      heard.push_back(Cmd);
      return StageResult::Done;
    });
  }
  void Picture(const std::string& name, uint32_t rgb) {
    skin.Write(name, Bmp24(std::vector<uint32_t>(80 * 48, rgb), 80, 48));
  }
  // Drops the top byte, so that only the colour is compared.
  uint32_t Frame(int x, int y) { return platform.Display().Frame().Pixel(x, y) & 0xFFFFFFu; }

  std::vector<std::string> heard;
};

TEST_F(TouchSystemTest, PressShowsThePressedPictureInTheButtonOnlyAndReleaseReachesExec) {
  // Puts the whole screen on the display first, as PresentChanges later brings over only what was
  // damaged.
  platform.Runtime().GetPresenter().PresentNow();
  ASSERT_EQ(Frame(15, 15), 0xFF0000u);
  platform.Input().PointerDown(15, 15);
  // Has to be read before the next present, which empties the damage.
  EXPECT_EQ(platform.Desktop().Damaged(), (platform::Rect{10, 10, 20, 10}));
  platform.Runtime().GetPresenter().PresentChanges();
  EXPECT_EQ(Frame(10, 10), 0x00FF00u);
  // The button starts at (10, 10) and is 20 by 10, so (29, 19) is its last pixel and x = 30
  // already shows the base.
  EXPECT_EQ(Frame(29, 19), 0x00FF00u);
  EXPECT_EQ(Frame(30, 15), 0x808080u);
  EXPECT_EQ(Frame(9, 15), 0x808080u);
  EXPECT_TRUE(platform.Desktop().Damaged().Empty());
  EXPECT_TRUE(platform.Display().DumpPng(logDir.Path() + "pressed.png"));

  platform.Input().PointerUp(15, 15);
  EXPECT_THAT(LogStarting("Que Exec: True, menu.skin, \"ONBTNPRESS"),
              ElementsAre("Que Exec: True, menu.skin, \"ONBTNPRESS||hello;there\", False"));
  // The handler gets the bare command, without the press event's prefix.
  EXPECT_THAT(heard, ElementsAre("hello;there"));
  platform.Runtime().GetPresenter().PresentChanges();
  EXPECT_EQ(Frame(15, 15), 0xFF0000u);
}

}  // namespace
}  // namespace dw::test
