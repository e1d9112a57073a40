// Skin lines, general.ini places and menu options holding numbers at the
// edge of 32 bits: the main menu still loads and shows in every drawing mode,
// presses on and around the huge items draw nothing outside the layers, and
// the ordinary button beside them keeps its look.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>

#include "draw/GdiWrapper.h"
#include "platform/forms/Form.h"
#include "skin/MenuAndDimmer.h"
#include "skin/SkinFixture.h"
#include "skin/SkinLoader.h"

namespace dw::test {
namespace {

constexpr const char* kHeader = "DASHWRIGHT SKIN\r\nSKINNAME=Huge\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n";
constexpr const char* kPlay = "B_PLAY,10,10,60,40,\"play\"\r\n";
// The play list's size line of the menu fixture with its place and size replaced.
std::string ListLine(const std::string& code, const std::string& place) {
  return code + "," + place + ",230,234,240,255,210,122,255,210,122,240,160,32,17,20,25,1,12,\"Arial\"\r\n";
}

struct Case {
  const char* name;
  std::string lines;
};

class HugeNumbersTest : public SkinTest, public ::testing::WithParamInterface<int16_t> {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    namespace fs = std::filesystem;
    fs::copy(fs::path(DW_SOURCE_DIR) / "tests" / "fixtures" / "menu", skin.Path(), fs::copy_options::recursive);
    app().shell.enableclipping = false;
    app().shell.fastmode = GetParam();
    app().draw.GdiWrapper = std::make_shared<GdiPlusGraphics>();
  }

  // Loads menu.skin into a new screen, shows it, composes, presses and
  // releases at the given points and composes again.
  ScreenHandle LoadAndPress(const std::string& body, std::initializer_list<std::pair<int, int>> presses) {
    skin.Write("menu.skin", kHeader + body);
    ScreenHandle s = NewScreen();
    app().screen.Screens = {s};
    EXPECT_TRUE(LoadSkin(skin.Path(), "menu.skin", *s, false));
    s->Window().Show();
    platform.Runtime().GetPresenter().PresentNow();
    for (auto [x, y] : presses) {
      platform.Input().PointerDown(static_cast<float>(x), static_cast<float>(y));
      platform.Runtime().GetPresenter().PresentChanges();
      platform.Input().PointerUp(static_cast<float>(x), static_cast<float>(y));
      platform.Runtime().GetPresenter().PresentChanges();
    }
    platform.Runtime().GetPresenter().PresentNow();
    return s;
  }
  uint32_t Frame(int x, int y) { return platform.Display().Frame().Pixel(x, y) & 0xFFFFFFu; }
  static void ExpectFits(const platform::Rect& r) {
    EXPECT_LE(int64_t{r.x} + r.w, INT_MAX);
    EXPECT_LE(int64_t{r.y} + r.h, INT_MAX);
  }
};

TEST_P(HugeNumbersTest, HugeItemLinesDrawOnlyWhatLiesOnTheScreen) {
  const Case cases[] = {
      {"button far right", "B,2147483000,0,2000,10,\"x\"\r\n"},
      {"button of the largest size", "B,10,10,2147483647,2147483647,\"y\"\r\n"},
      {"button at the lowest place", "B,-2147483648,-2147483648,2147483647,2147483647,\"z\"\r\n"},
      {"key far right", "K,2147483000,0,2000,10,\"k\"\r\n"},
      {"key of the largest size", "K,10,10,2147483647,2147483647,\"k\"\r\n"},
      {"play list of the largest size", ListLine("S_PL", "10,60,2147483647,2147483647")},
      {"phone list far right", ListLine("P_PB", "2147483000,0,2000,10")},
      {"phone list of the largest size", ListLine("P_PB", "10,10,2147483647,2147483647")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenHandle s = LoadAndPress(std::string(kPlay) + c.lines, {{5, 5}, {40, 30}, {199, 119}, {100, 0}});
    // The fixture's base picture beside the button, and the button's rest look.
    EXPECT_EQ(Frame(5, 115), 0x202028u);
    EXPECT_EQ(Frame(40, 30), 0x285AC8u);
    ExpectFits(s->Window().Bounds());
    s->Window().Hide();
  }
}

TEST_P(HugeNumbersTest, HugePlacesKeepTheWindowWithinTheIntRange) {
  const Case cases[] = {
      {"general.ini xposition", "xposition=2147483600\r\nyposition=2147483600\r\n"},
      {"general.ini negative place", "xposition=-2147483648\r\nyposition=-2147483648\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skin.Write("general.ini", "originalwidth=200\r\noriginalheight=120\r\nshowwidth=200\r\nshowheight=120\r\n" + c.lines);
    ScreenHandle s = LoadAndPress(kPlay, {{5, 5}, {40, 30}});
    ExpectFits(s->Window().Bounds());
    s->Window().Hide();
  }
}

TEST_P(HugeNumbersTest, AMenusHugeFixedPlaceIsClampedWhenItIsPlaced) {
  for (const char* posx : {"2147483648", "-2147483648", "2147483647", "99999999999"}) {
    SCOPED_TRACE(posx);
    skin.Write("side.skin", std::string(kHeader) + "/POSX=" + posx + "\r\n/POSY=" + posx + "\r\n" + kPlay);
    ScreenHandle menu = NewScreen();
    ASSERT_TRUE(LoadSkin(skin.Path(), "side.skin", *menu, false));
    PlaceMenuForm(true, *menu);
    ExpectFits(menu->Window().Bounds());
    menu->Window().Show();
    platform.Runtime().GetPresenter().PresentNow();
    menu->Window().Hide();
  }
}

INSTANTIATE_TEST_SUITE_P(DrawingModes, HugeNumbersTest, ::testing::Values(int16_t{-1}, int16_t{0}, int16_t{1}),
                         [](const auto& info) { return info.param < 0 ? std::string("fastmode_minus1")
                                                                      : "fastmode_" + std::to_string(info.param); });

}  // namespace
}  // namespace dw::test
