// "C" and "V" lines: holes cut into the screen's window, scaled from the
// design size, and the window's opacity.
#include "skin/WindowSkinLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "skin/SkinLines.h"
#include "skin/SkinPicturesFixture.h"
#include "support/WindowShape.h"
#include "skin/SkinText.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class WindowSkinLinesTest : public SkinPicturesTest {
 protected:
  void Lines(std::initializer_list<std::string> lines) {
    for (std::string l : lines) DispatchSkinLine(screen(), source, text, l);
  }
  platform::Form& window() { return screen().Window(); }
  std::vector<std::string> Shape() { return WindowShape(window()); }
  SkinSource source{"", "cut.skin"};
  SkinText text{""};
};

// The factor is 2, so left 0, top 0, width 100 and height 50 open x 0-199 and y 0-99, with (199,
// 99) the last point inside. The window's own place at (100, 50) is not added to the hole.
TEST_F(WindowSkinLinesTest, ACutIsScaledToTheShownSizeInWindowCoordinates) {
  Sized(400, 240, 800, 480);
  window().SetBounds(100, 50, 800, 480);
  Lines({"C,0,0,100,50"});
  using Points = std::vector<std::pair<int, int>>;
  for (auto [x, y] : Points{{0, 0}, {199, 99}, {10, 10}, {150, 60}}) EXPECT_FALSE(window().InClip(x, y)) << x << "," << y;
  for (auto [x, y] : Points{{200, 0}, {0, 100}, {200, 100}, {799, 479}}) EXPECT_TRUE(window().InClip(x, y)) << x << "," << y;

  // A touch in the hole reaches what lies below; one beside it the screen.
  platform::Form& below = platform.MakeForm({0, 0, 1000, 700}, 0x000000);
  // The other form covers the same area, so the window has to be on top for the touch beside the
  // hole to reach it. FormAt takes desktop coordinates, hence the window's 100 and 50 in each sum.
  window().Show();
  window().ZOrder();
  EXPECT_EQ(platform.Desktop().FormAt(100 + 10, 50 + 10), below.Handle());
  EXPECT_EQ(platform.Desktop().FormAt(100 + 210, 50 + 10), window().Handle());
  EXPECT_TRUE(LogStarting("").empty());
}

TEST_F(WindowSkinLinesTest, CutsAddUpAndBadLinesCutNothing) {
  Sized(4, 2, 8, 4);
  // The code's letter case does not matter, and c,3,1,1,1 becomes the 2 x 2 hole at (6, 2).
  Lines({"C,0,0,1,1", "c,3,1,1,1"});
  EXPECT_EQ(Shape(), (std::vector<std::string>{"..######", "..######", "######..", "######.."}));

  const std::vector<std::string> bad = {"C,a,0,1,1", "C,0,0,1", "C", "C,0,0,1,x", "C,2147483647,0,1,1",
                                         "C,1e12,0,1,1"};
  window().ClearClip();
  for (const std::string& line : bad) Lines({line});
  // A region covering the whole window would look the same in Shape() as none, so Clip() itself is
  // asked.
  EXPECT_FALSE(window().Clip().has_value()) << "no line made a region";

  Sized(0, 2, 8, 4);  // no design width: nothing at all
  Lines({"C,0,0,1,1"});
  Sized(4, 0, 8, 4);
  Lines({"C,0,0,1,1"});
  EXPECT_FALSE(window().Clip().has_value());
}

TEST_F(WindowSkinLinesTest, CutsAddToThePicturesOwnHoles) {
  app().shell.enableclipping = true;
  app().shell.fastmode = 0;
  Sized(4, 2, 8, 4);
  // Key pixels at (0, 0) and (3, 1) of the 4 x 2 design.
  Bmp("base.bmp", 4, 2, {kMagenta, kRed, kRed, kRed, kRed, kRed, kRed, kMagenta});
  for (const char* look : {"off.bmp", "on.bmp", "down.bmp"}) Bmp(look, 4, 2, kGreen);
  window().ClearClip();
  ASSERT_TRUE(Load("base.bmp,off.bmp,on.bmp,down.bmp"));
  // Design pixel (1, 1) becomes columns 2-3 of rows 2-3, beside the picture's hole at columns 6-7.
  Lines({"C,1,1,1,1"});
  EXPECT_EQ(Shape(), (std::vector<std::string>{"..######", "..######", "##..##..", "##..##.."}));
}

TEST_F(WindowSkinLinesTest, OpacityInPercent) {
  struct Case { std::string line; int opacity; bool layered; };
  // The opacity is the percentage of 255 with the fraction dropped: 50 gives 127.5 and so 127, 99
  // gives 252.45 and so 252. From 100 up the window is fully opaque and no longer layered.
  const std::vector<Case> cases = {
      {"V,50", 127, true},   {"v,1", 2, true},      {"V,0", 0, true},    {"V,99", 252, true},
      {"V,100", 255, false}, {"V,150", 255, false}, {"V,49.5", 127, true},  // rounded to even: 50
      {"V,-5", 200, true},   {"V", 200, true},      {"V,1e30", 200, true},  // left as it was
      // Not a number: left as it was, where reading it as 0 would hide the screen.
      {"V,abc", 200, true},  {"V,", 200, true},     {"V,50abc", 200, true},
  };
  for (const auto& c : cases) {
    // No whole percentage yields 200 (78 gives 198, 79 gives 201), so finding 200 afterwards shows
    // that the line changed nothing.
    window().SetOpacity(200);
    window().SetClickThrough(false);
    Lines({c.line});
    EXPECT_EQ(window().Opacity(), c.opacity) << c.line;
    EXPECT_EQ(window().Layered(), c.layered) << c.line;
    // Even V,0, which makes the window invisible, must not let touches through.
    EXPECT_FALSE(window().ClickThrough()) << c.line;
  }
  // ElementsAre also fixes the count and the order: a V without a field and a value above 100 log
  // nothing.
  EXPECT_THAT(LogStarting(""),
              ElementsAre(HasSubstr("-5 is no opacity"), HasSubstr("\"1e30\" is no opacity"),
                          HasSubstr("\"abc\" is no opacity"), HasSubstr("\"\" is no opacity"),
                          HasSubstr("\"50abc\" is no opacity")));
  for (const std::string& line : LogStarting("")) EXPECT_TRUE(line.starts_with("WARNING! ")) << line;
}

}  // namespace
}  // namespace dw::test
