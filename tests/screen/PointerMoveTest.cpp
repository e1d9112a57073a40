// Pointer movement on a screen: a press ends when the finger leaves its
// button, the focus follows the pointer, the jog wheel gets drags, and
// repeated or silenced moves do nothing.
#include <gmock/gmock.h>

#include "draw/GdiWrapper.h"
#include "draw/TouchWheel.h"
#include "screen/TouchFixture.h"
#include "support/AlphaLayers.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(TouchTest, SlidingOffCancelsThePressAndSlidingBackNeitherPressesNorLights) {
  Button(100, 100, 100, 50, "\"GO\"");
  Down(150, 120);
  Move(250, 120, 1);
  EXPECT_EQ(Pixel(150, 120), kOffRgb);
  EXPECT_EQ(Press().PressedCommand, "");
  EXPECT_EQ(Press().FocusIndex, 1);
  Move(150, 120, 1);
  EXPECT_EQ(Pixel(150, 120), kOffRgb);
  Up(150, 120);
  EXPECT_THAT(ExecTexts(), IsEmpty());
}

TEST_F(TouchTest, SlidingOntoANeighbourCancelsAndLightsItAndItsReleaseRunsNothing) {
  Button(100, 100, 100, 50, "\"ONE\"");
  Button(200, 100, 100, 50, "\"TWO\"");
  Down(150, 120);
  Move(250, 120, 1);
  EXPECT_EQ(Pixel(150, 120), kOffRgb);
  EXPECT_EQ(Pixel(250, 120), kOnRgb);
  EXPECT_EQ(Press().FocusIndex, 2);
  Up(250, 120);
  EXPECT_THAT(ExecTexts(), IsEmpty());
}

TEST_F(TouchTest, HoverLightsTheFirstThenMovesToTheSecondRedrawingOnlyThoseTwo) {
  Button(100, 100, 100, 50, "\"ONE\"");
  Button(200, 100, 100, 50, "\"TWO\"");
  Button(500, 300, 100, 50, "\"FAR\"");
  ForgetDamage();
  Move(150, 120);
  EXPECT_EQ(Pixel(150, 120), kOnRgb);
  EXPECT_EQ(Damaged(), (platform::Rect{100, 100, 100, 50}));
  EXPECT_EQ(app().screen.WorkRect, (WorkRectangle{100, 100, 200, 150}));
  ForgetDamage();
  Move(250, 120);
  EXPECT_EQ(Pixel(150, 120), kOffRgb);
  EXPECT_EQ(Pixel(250, 120), kOnRgb);
  EXPECT_EQ(Pixel(550, 320), kOffRgb);
  EXPECT_EQ(Pixel(50, 50), kBlankRgb);
  EXPECT_EQ(Damaged(), (platform::Rect{100, 100, 200, 50}));
  EXPECT_EQ(Press().FocusIndex, 2);
}

TEST_F(TouchTest, OverlappingButtonsKeepTheFocusWhileThePointStaysInTheFocusedOne) {
  Button(100, 100, 100, 100, "\"FIRST\"");
  Button(150, 100, 200, 100, "\"SECOND\"");
  Move(300, 150);
  EXPECT_EQ(Press().FocusIndex, 2);
  Move(170, 150);  // in both: the focused one keeps it, though it lies later
  EXPECT_EQ(Press().FocusIndex, 2);
  EXPECT_EQ(Pixel(120, 150), kOffRgb);
  Move(400, 400);  // on no button: the focus stays
  Move(120, 150);
  EXPECT_EQ(Press().FocusIndex, 1);
}

TEST_F(TouchTest, RepeatedZeroAndSilencedMovesDoNothing) {
  Button(0, 0, 100, 50, "\"CORNER\"");
  Button(200, 0, 100, 50, "\"NEXT\"");
  Move(0, 0);  // a screen's first move to (0, 0) is the point it already had
  EXPECT_EQ(Press().FocusIndex, 0);
  EXPECT_EQ(Pixel(10, 10), kOffRgb);
  Move(1, 1);
  EXPECT_EQ(Press().FocusIndex, 1);

  app().draw.GestureShown = true;
  Move(250, 10);
  EXPECT_EQ(Press().FocusIndex, 1);
  app().draw.GestureShown = false;
  app().screen.CurScreen = "other.skin";
  Move(250, 10);
  EXPECT_EQ(Press().FocusIndex, 1);
  app().screen.CurScreen = "menu.skin";
  Move(250, 10);
  EXPECT_EQ(Press().FocusIndex, 2);

  // The same point again is dropped: a repaint by hand stays.
  screen().Window().Picture().Fill(0xFF000000);
  Move(10, 10);
  Move(10, 10);
  EXPECT_EQ(Press().FocusIndex, 1);
  screen().Window().Picture().Fill(0xFF000000);
  Move(10, 10);
  EXPECT_EQ(Pixel(10, 10), kBlankRgb);
}

struct DragWheel : TouchWheel {
  using TouchWheel::TouchWheel;
  std::vector<std::string> moves;
  void MouseMove(int, int, float x, float y) override {
    moves.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
};

TEST_F(TouchTest, WheelGetsLeftDragsWhenNothingIsPressedButNotOnItsBottomEdge) {
  DragWheel& wheel = screen().Window().Add<DragWheel>("TW");
  wheel.SetBounds(500, 200, 200, 200);
  screen().TW = &wheel;
  screen().ShowTW = true;
  Button(450, 150, 100, 100, "\"GO\"");
  Move(600, 300, 1);
  Move(600, 400, 1);  // bottom edge
  Move(610, 300, 0);  // no left button
  EXPECT_THAT(wheel.moves, ElementsAre("100,100"));
  EXPECT_EQ(Press().FocusIndex, 0);

  Down(520, 220);  // a pressed button over the wheel holds the point
  Move(530, 230, 1);
  EXPECT_THAT(wheel.moves, ElementsAre("100,100"));
  Move(620, 320, 1);  // off the button: the press ends, the move reaches the wheel
  EXPECT_THAT(wheel.moves, ElementsAre("100,100", "120,120"));
  screen().TW = nullptr;
}

// The normal look of a PNG layer 0 puts the base under it first.
class PngLayerTest : public TouchTest {
 protected:
  void SetUp() override {
    TouchTest::SetUp();
    app().shell.fastmode = -1;
    app().draw.GdiWrapper = std::make_shared<GdiPlusGraphics>();
    screen().DCPic(0, AlphaLayer(0xFFFF0000, true));
    screen().DCPic(1, AlphaLayer(0xFF00FF00, false));
    screen().DCPic(2, AlphaLayer(0xFF0000FF, false));
    screen().DCPic(3, AlphaLayer(0xFF808080, false));
  }
};

TEST_F(PngLayerTest, SlidingOffRepaintsFromTheBaseThenLayerZeroOnlyWhenLayerZeroIsAPng) {
  Button(350, 100, 100, 50, "\"GO\"");
  for (bool png : {false, true}) {
    screen().PNG(0, png);
    Down(400, 120);
    ASSERT_EQ(Pixel(360, 120), kDownRgb);
    const float away = png ? 600.0f : 610.0f;  // a repeated point would be dropped
    Move(away, 300, 1);
    EXPECT_EQ(Pixel(440, 120), kOffRgb) << png;
    EXPECT_EQ(Pixel(360, 120), png ? kEmptyRgb : kDownRgb) << png;
    Up(away, 300);
  }
}

}  // namespace
}  // namespace dw::test
