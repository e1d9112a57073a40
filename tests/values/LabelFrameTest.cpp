// End to end: a main menu loaded from its skin folder and shown headless,
// its labels filled through the label resolver by the screen's refresh;
// the composed frame shows the text of the code that has a value and none
// for the code that has not.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/FontTextPainter.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/text/TextPainter.h"
#include "screen/ScreenFixture.h"
#include "shell/App.h"
#include "skin/SkinLoader.h"
#include "values/LabelText.h"

namespace dw::test {
namespace {

const std::string kFolder = std::string(DW_SOURCE_DIR) + "/tests/fixtures/labels/";

// The label step of the screen refresh: each label's code and format to
// the resolver, the caption set only when the text changed.
void RefreshLabels(SkinForm& screen) {
  const int count = std::stoi(screen.GetLabelCount());
  for (int n = 1; n <= count; ++n) {
    const std::string text = app().command.Hooks.LabelText(screen.GetTag(n), screen.GetTip(n));
    if (screen.GetCaption(n) != text) screen.SetCaption(n, text);
  }
}

class LabelFrameTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::InstallFontTextPainter();
    app().shell.fastmode = 0;
    app().shell.enableclipping = false;
    app().shell.skinpath = kFolder;
    app().screen.Screens = {handle};
    InstallLabelServices();
    // The full refresh is other work; its label step stands in for it.
    app().screen.Hooks.UpdateScreen = RefreshLabels;
  }
  void TearDown() override {
    platform::SetTextPainter(nullptr);
    ScreenTest::TearDown();
  }

  bool FrameHolds(const platform::Rect& r, uint32_t rgb) {
    platform.FrameRgb(0, 0);
    const auto& frame = platform.Display().Frame();
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if ((frame.Pixel(x, y) & 0xFFFFFFu) == rgb) return true;
    return false;
  }
};

TEST_F(LabelFrameTest, ALabelShowsItsCodesTextAndAnUnknownCodeNothing) {
  ASSERT_TRUE(LoadSkin(kFolder, "menu.skin", screen(), false));
  if (screen().Tag.empty()) screen().Tag = "menu.skin";
  app().screen.CurScreen = screen().Tag;
  screen().ShowForm();
  ASSERT_TRUE(screen().Window().Visible());
  platform.FrameRgb(0, 0);
  ASSERT_TRUE(platform.Display().DumpPng(std::string(DW_BINARY_DIR) + "/label_codes_shown.png"));

  EXPECT_EQ(screen().GetCaption(1), "menu.skin");
  EXPECT_EQ(screen().GetCaption(2), "");
  EXPECT_EQ(screen().GetCaption(3), "menu.skin / 1");
  EXPECT_TRUE(FrameHolds({10, 8, 180, 30}, 0xFF0000u));    // red text of "dwscreen"
  EXPECT_FALSE(FrameHolds({10, 45, 180, 30}, 0x00FF00u));  // no green: nothing to show
  EXPECT_FALSE(FrameHolds({0, 0, 200, 120}, 0x00FF00u));
}

}  // namespace
}  // namespace dw::test
