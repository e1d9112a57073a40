// A skin with a play list and an icon-grid browser list, loaded, shown and
// composed headless: the lists draw on the copy of the screen under them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/forms/Form.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "skin/SkinFixture.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr uint32_t kBaseRgb = 0x336699;

class TouchListPicture : public test::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    app().shell.fastmode = 0;
    app().shell.enableclipping = false;
    skin.Write("general.ini",
               "originalwidth=800\r\noriginalheight=480\r\nshowwidth=800\r\nshowheight=480\r\n"
               "xposition=0\r\nyposition=0\r\n");
    skin.Write("base.bmp", test::Bmp24(std::vector<uint32_t>(800u * 480u, kBaseRgb), 800, 480));
    skin.Write("menu.skin",
               "DASHWRIGHT SKIN\r\nSKINNAME=menu\r\nbase.bmp,base.bmp,base.bmp,base.bmp\r\n"
               // The play list: mode 0, red highlight (200, 0, 0), opaque ("true").
               "S1,20,20,360,300,255,255,255,0,0,0,0,0,0,200,0,0,255,255,0,true,14,\"Arial\"\r\n"
               // The browser list: icon grid of 64 x 64 icons.
               "SD,0,2,64,64,\"\"\r\n"
               "S2,420,20,360,300,255,255,255,0,0,0,0,128,0,255,255,255,true,12,\"Arial\"\r\n");
    app().screen.Screens = {handle};
    ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", screen(), false));
  }

  // What the screen's first show does with each list it shows.
  void ShowList(TouchList& list) {
    list.MakeTransparent(list.Bounds().x, list.Bounds().y);
    list.SetVisible(true);
  }
};

TEST_F(TouchListPicture, ListsDrawOverTheScreenUnderThem) {
  SkinForm& s = screen();
  ASSERT_TRUE(s.ShowPL);
  ASSERT_TRUE(s.ShowDL);
  ASSERT_EQ(s.DL->DisplayMode, 2);
  for (int i = 0; i < 8; ++i) s.PL->AddItem("Track " + std::to_string(i + 1));
  for (int i = 0; i < 6; ++i) s.DL->AddItem("Song " + std::to_string(i + 1));
  s.DL->ShowIcons = s.DL->ShowDirs = true;
  s.Window().SetBounds(0, 0, 800, 480);
  s.Window().Show();
  ShowList(*s.PL);
  ShowList(*s.DL);

  const platform::Label& highlighted = *s.PL->RowLabel(0);
  const int rowMiddle = 20 + highlighted.Bounds().h / 2;
  EXPECT_EQ(platform.FrameRgb(20 + 350, rowMiddle), 0xC80000u);  // SelBackRGB 200 is red 200
  EXPECT_EQ(platform.FrameRgb(20 + 350, 20 + highlighted.Bounds().h + 8), kBaseRgb);  // the next row is transparent

  const int gap = s.DL->View.GridGapX;
  EXPECT_EQ(gap, 7);  // (360 - 5 x 64) / 6
  EXPECT_EQ(s.DL->RowIconAt(0)->Bounds.x, gap);
  EXPECT_EQ(platform.FrameRgb(420 + gap - 1, 20 + 50), kBaseRgb);
  EXPECT_EQ(platform.FrameRgb(420 + gap + 16, 20 + 50), 0x3C78D8u);  // the built-in media picture

  const std::filesystem::path png = std::filesystem::path(logDir.Path()) / "lists.png";
  ASSERT_TRUE(platform.Display().DumpPng(png.string()));
  EXPECT_GT(std::filesystem::file_size(png), 0u);
  if (const char* keep = std::getenv("DW_KEEP_LIST_PNG")) platform.Display().DumpPng(keep);
}

}  // namespace
}  // namespace dw
