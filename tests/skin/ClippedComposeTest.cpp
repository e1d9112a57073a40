// A main menu loaded with enableclipping on: key-coloured holes in its
// pictures still cut the window out of the frame, and pictures without holes
// give a region that holds the whole window, composed on the plain path.
#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/Compositor.h"
#include "platform/forms/Form.h"
#include "skin/SkinFixture.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"

namespace dw::test {
namespace {

constexpr int kW = 200, kH = 120;
constexpr uint32_t kBase = 0x406080, kMagenta = 0xFF00FF;

class ClippedComposeTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    app().shell.enableclipping = true;
    skin.Write("general.ini",
               "originalwidth=200\r\noriginalheight=120\r\nshowwidth=200\r\nshowheight=120\r\nxposition=0\r\nyposition=0\r\n");
    skin.Write("menu.skin", "DASHWRIGHT SKIN\r\nSKINNAME=Clip\r\nbase.bmp,base.bmp,base.bmp,base.bmp\r\n"
                            "B,10,10,40,20,\"x\"\r\n");
    app().screen.Screens = {handle};
  }
  // The four looks in one picture, with a key-coloured hole at the top right or none.
  void Pictures(bool hole) {
    std::vector<uint32_t> px(static_cast<size_t>(kW * kH), kBase);
    if (hole)
      for (int y = 0; y < 50; ++y)
        for (int x = 150; x < kW; ++x) px[static_cast<size_t>(y * kW + x)] = kMagenta;
    skin.Write("base.bmp", Bmp24(px, kW, kH));
  }
  platform::Compositor::Counters Compose() {
    platform::Compositor::Stats() = {};
    platform.Runtime().GetPresenter().PresentNow();
    return platform::Compositor::Stats();
  }
  uint32_t Frame(int x, int y) { return platform.Display().Frame().Pixel(x, y) & 0xFFFFFFu; }
};

TEST_F(ClippedComposeTest, HolesCutTheWindowAndAWholeRegionTakesThePlainPath) {
  for (int16_t fastmode : {int16_t{0}, int16_t{1}}) {
    app().shell.fastmode = fastmode;
    SCOPED_TRACE(fastmode);
    platform.Desktop().SetBackgroundColour(0x00FF00);  // green where nothing covers

    Pictures(true);
    ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", screen(), false));
    screen().Window().Show();
    ASSERT_TRUE(screen().Window().Clip().has_value());
    auto counters = Compose();
    EXPECT_EQ(counters.clippedForms, 1u);
    EXPECT_EQ(Frame(175, 25), 0x00FF00u);  // the hole shows what lies below
    EXPECT_EQ(Frame(100, 100), 0x406080u);  // the rest is the window

    Pictures(false);
    screen().Window().ClearClip();
    ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", screen(), false));
    ASSERT_TRUE(screen().Window().Clip().has_value());
    EXPECT_TRUE(screen().Window().ClipCoversForm());
    counters = Compose();
    EXPECT_EQ(counters.clippedForms, 0u);
    EXPECT_EQ(counters.plainForms, 1u);
    EXPECT_EQ(Frame(175, 25), 0x406080u);
    screen().Window().Hide();
    screen().Window().ClearClip();
  }
}

}  // namespace
}  // namespace dw::test
