// The focus ring: the order it walks buttons and shown lists both ways, the
// look of the button that takes or gives up the focus, overlapping buttons,
// and screens with nothing to focus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "draw/GdiWrapper.h"
#include "screen/TouchFixture.h"
#include "touchlist/TouchList.h"
#include "support/AlphaLayers.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class FocusRingTest : public TouchTest {
 protected:
  // A button of 100 x 50 at (x, y), numbered in table order.
  void Buttons(int n) {
    for (int i = 0; i < n; ++i) Button(100 + 150 * i, 100, 100, 50, "\"B" + std::to_string(i + 1) + "\"");
  }
  void Show(bool pl, bool dl, bool pb, bool cl) {
    screen().ShowPL = pl;
    screen().ShowDL = dl;
    screen().ShowPB = pb;
    screen().ShowCL = cl;
  }
  int16_t Focus() { return Press().FocusIndex; }
  // A stop of the ring: the focus and, for a list, the current list.
  std::string Where() {
    const int f = Focus();
    if (f > 0) return "B" + std::to_string(f);
    if (f == 0) return "none";
    const TouchList* c = screen().CurrControl;
    const std::string list = c == screen().PL   ? "PL"
                             : c == screen().DL ? "DL"
                             : c == screen().PB ? "PB"
                             : c == screen().CL ? "CL"
                                                : "?";
    return std::to_string(f) + " " + list;
  }
  std::vector<std::string> Walk(int steps, bool forward) {
    std::vector<std::string> out;
    for (int i = 0; i < steps; ++i) {
      forward ? screen().NextFocus() : screen().PrevFocus();
      out.push_back(Where());
    }
    return out;
  }
  // Centre of button i (1-based) of Buttons().
  static std::pair<float, float> Centre(int i) { return {150.0f + 150 * (i - 1), 125.0f}; }
};

TEST_F(FocusRingTest, ThreeButtonsAndThePlayListBothWays) {
  Buttons(3);
  Show(true, false, false, false);
  Move(Centre(3).first, Centre(3).second);
  ASSERT_EQ(Focus(), 3);
  EXPECT_THAT(Walk(3, true), ElementsAre("-1 PL", "B1", "B2"));
  Move(Centre(1).first, Centre(1).second);
  EXPECT_THAT(Walk(3, false), ElementsAre("-1 PL", "B3", "B2"));
}

TEST_F(FocusRingTest, AllFourListsComeAfterTheLastButtonInTheirOrder) {
  Buttons(2);
  Show(true, true, true, true);
  Move(Centre(2).first, Centre(2).second);
  EXPECT_THAT(Walk(6, true), ElementsAre("-4 CL", "-3 PB", "-2 DL", "-1 PL", "B1", "B2"));
  EXPECT_THAT(Walk(6, false), ElementsAre("B1", "-1 PL", "-2 DL", "-3 PB", "-4 CL", "B2"));
}

TEST_F(FocusRingTest, ListsNotShownArePassedOver) {
  struct Case {
    bool pl, dl, pb, cl;
    std::vector<std::string> forward;
  } cases[] = {
      {false, true, false, true, {"-4 CL", "-2 DL", "B1", "B2"}},
      {false, false, true, false, {"-3 PB", "B1", "B2", "-3 PB"}},
      {false, false, false, false, {"B1", "B2", "B1", "B2"}},
  };
  for (const Case& c : cases) {
    Show(c.pl, c.dl, c.pb, c.cl);
    if (screen().ButtonTable().size() == 1) Buttons(2);
    Move(Centre(2).first, Centre(2).second);
    if (Focus() != 2) Move(Centre(2).first + 1, Centre(2).second);
    ASSERT_EQ(Focus(), 2);
    EXPECT_EQ(Walk(4, true), c.forward) << c.pl << c.dl << c.pb << c.cl;
  }
}

TEST_F(FocusRingTest, TheFocusedButtonLightsAndGoesBackToNormalWhenAListTakesTheFocus) {
  Buttons(2);
  Show(true, false, false, false);
  screen().NextFocus();
  EXPECT_EQ(Pixel(150, 125), kOnRgb);
  EXPECT_EQ(Pixel(300, 125), kOffRgb);
  screen().NextFocus();
  EXPECT_EQ(Pixel(150, 125), kOffRgb);
  EXPECT_EQ(Pixel(300, 125), kOnRgb);
  ForgetDamage();
  screen().NextFocus();  // to the play list
  EXPECT_EQ(Focus(), -1);
  EXPECT_EQ(Pixel(300, 125), kOffRgb);
  EXPECT_EQ(Damaged(), (platform::Rect{250, 100, 100, 50}));
  EXPECT_EQ(app().screen.WorkRect, (WorkRectangle{250, 100, 350, 150}));
  // A list gives the focus back without any repaint of its own.
  ForgetDamage();
  screen().PrevFocus();
  EXPECT_EQ(Focus(), 2);
  EXPECT_EQ(Pixel(300, 125), kOnRgb);
}

TEST_F(FocusRingTest, TheRingReturnsToTheButtonItCameFrom) {
  // The pointer's last point is that button's centre already; the ring's
  // move still counts.
  Buttons(2);
  Show(true, false, false, false);
  Move(Centre(2).first, Centre(2).second);
  EXPECT_THAT(Walk(1, true), ElementsAre("-1 PL"));
  EXPECT_THAT(Walk(1, false), ElementsAre("B2"));
  EXPECT_EQ(Pixel(300, 125), kOnRgb);
}

TEST_F(FocusRingTest, ButtonCentresAreScaledToTheShownSize) {
  screen().OW = 400;
  screen().OH = 240;
  Button(50, 50, 50, 25, "\"A\"");    // shown at 100,100 .. 200,150
  Button(200, 50, 50, 25, "\"B\"");   // shown at 400,100 .. 500,150
  screen().NextFocus();
  screen().NextFocus();
  EXPECT_EQ(Focus(), 2);
  EXPECT_EQ(Pixel(450, 125), kOnRgb);
  EXPECT_EQ(Pixel(150, 125), kOffRgb);
}

TEST_F(FocusRingTest, OverlappingButtonsHoldOrTakeTheFocusAsThePointerWould) {
  Button(100, 100, 200, 100, "\"BIG\"");
  Button(150, 120, 50, 50, "\"INSIDE\"");  // its centre lies inside button 1
  Button(500, 100, 100, 50, "\"FAR\"");
  Button(220, 150, 40, 40, "\"ALSO INSIDE\"");
  Move(120, 110);
  ASSERT_EQ(Focus(), 1);
  screen().NextFocus();
  EXPECT_EQ(Focus(), 1);  // the point stays in the focused button
  Move(550, 125);
  ASSERT_EQ(Focus(), 3);
  screen().NextFocus();  // button 4's centre is in button 1, which comes first
  EXPECT_EQ(Focus(), 1);
  EXPECT_EQ(Pixel(120, 110), kOnRgb);
  EXPECT_EQ(Pixel(550, 125), kOffRgb);
}

TEST_F(FocusRingTest, NothingToFocusChangesNothing) {
  for (bool forward : {true, false}) {
    ForgetDamage();
    forward ? screen().NextFocus() : screen().PrevFocus();
    EXPECT_EQ(Focus(), 0);
    EXPECT_EQ(screen().CurrControl, nullptr);
    EXPECT_TRUE(Damaged().Empty()) << forward;
  }
}

TEST_F(FocusRingTest, AListWithNoButtonsKeepsTheFocusWhereTheRingFindsNoButton) {
  Show(false, true, false, false);
  EXPECT_THAT(Walk(3, true), ElementsAre("-2 DL", "-2 DL", "-2 DL"));
  // Backward past the custom list the ring reaches "button 0": no focus.
  EXPECT_THAT(Walk(2, false), ElementsAre("none", "-2 DL"));
}

TEST_F(FocusRingTest, OnAScreenThatIsNotCurrentOnlyListsTakeTheFocus) {
  Buttons(1);
  Show(true, false, false, false);
  app().screen.CurScreen = "other.skin";
  EXPECT_THAT(Walk(2, true), ElementsAre("none", "none"));
  EXPECT_THAT(Walk(2, false), ElementsAre("-1 PL", "-1 PL"));
  EXPECT_NE(Pixel(150, 125), kOnRgb);
}

TEST_F(FocusRingTest, MovingToAListEndsNoIdlePhaseButThePointerMoveToAButtonDoes) {
  Buttons(1);
  Show(true, false, false, false);
  screen().IDLESet = 5;
  screen().IDLECount = 9;
  screen().PrevFocus();  // to the play list
  EXPECT_EQ(screen().IDLECount, 9);
  screen().PrevFocus();  // to button 1, through a pointer move
  EXPECT_EQ(screen().IDLECount, 0);
  EXPECT_THAT(ExecTexts(), ElementsAre("\"IDLEEND\", False"));
}

// A layer 0 that is a PNG is see-through in its left half: a button giving
// the focus away shows the base there.
class PngFocusTest : public FocusRingTest {
 protected:
  void SetUp() override {
    FocusRingTest::SetUp();
    app().shell.fastmode = -1;
    app().draw.GdiWrapper = std::make_shared<GdiPlusGraphics>();
    screen().DCPic(0, AlphaLayer(0xFFFF0000, true));
    screen().DCPic(2, AlphaLayer(0xFF0000FF, false));
    screen().DCPic(3, AlphaLayer(0xFF808080, false));
  }
};

TEST_F(PngFocusTest, TheBaseGoesUnderAPngLayerZeroOnlyWhenLayerZeroIsAPng) {
  Button(350, 100, 100, 50, "\"GO\"");
  Show(true, false, false, false);
  for (bool png : {false, true}) {
    screen().PNG(0, png);
    screen().NextFocus();
    ASSERT_EQ(Focus(), 1);
    ASSERT_EQ(Pixel(360, 120), kOnRgb);
    screen().NextFocus();
    ASSERT_EQ(Focus(), -1);
    EXPECT_EQ(Pixel(440, 120), kOffRgb) << png;
    EXPECT_EQ(Pixel(360, 120), png ? kEmptyRgb : kOnRgb) << png;
  }
}

}  // namespace
}  // namespace dw::test
