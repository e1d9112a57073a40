// The jog wheel alone on a form: its zones, short and held presses on the
// fake clock's 100 ms hold timer, turning in the ring, and its surface.
#include "draw/TouchWheel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/Shape.h"
#include "support/HeadlessPlatform.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TouchWheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = &platform.MakeForm({0, 0, 400, 400}, 0x123456);
    wheel = &form->Add<TouchWheel>("TW");
    wheel->SetBounds(50, 50, 300, 300);
    wheel->Setup();
    wheel->Change = [this] { values.push_back(wheel->Value()); };
    wheel->Click = [this](int16_t index) { clicks.push_back(index); };
  }

  void Ticks(int n) { platform.Loop().RunFor(std::chrono::milliseconds(100) * n); }
  void Down(float x, float y) { wheel->MouseDown(1, 0, x, y); }
  void Move(float x, float y) { wheel->MouseMove(1, 0, x, y); }
  void Up(float x, float y) { wheel->MouseUp(1, 0, x, y); }
  // A point of the turning ring, 120 pixels from the centre, at degrees
  // clockwise from the right-hand axis (the screen's y grows downwards).
  static std::pair<float, float> Ring(double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {static_cast<float>(150 + 120 * std::cos(a)), static_cast<float>(150 + 120 * std::sin(a))};
  }
  void MoveAlong(double from, double to, double step) {
    for (double d = from; step > 0 ? d <= to : d >= to; d += step) {
      auto [x, y] = Ring(d);
      Move(x, y);
    }
  }

  HeadlessPlatform platform;
  platform::Form* form = nullptr;
  TouchWheel* wheel = nullptr;
  std::vector<double> values;  // Value at every Change
  std::vector<int16_t> clicks;
};

TEST_F(TouchWheelTest, ZonesFormAKeyPadAroundTheTurningRing) {
  const struct {
    float x, y;
    std::optional<int16_t> zone;
  } cases[] = {
      {150, 150, 4}, {5, 5, 0},       {295, 5, 2},     {5, 295, 6},     {295, 295, 8},
      {150, 30, 1},  {150, 270, 7},   {30, 150, 3},    {270, 150, 5},   {235, 65, std::nullopt},
      {150, 61, 4},  {150, 0, 1},     {0, 150, 3},     {150, 299, 7},   {299, 150, 5},
      {60, 30, std::nullopt},  // on the top band's left edge: in no band
  };
  for (const auto& c : cases) EXPECT_EQ(wheel->Zone(c.x, c.y), c.zone) << c.x << "," << c.y;

  // A wheel without area, or not measured yet, has no zones.
  wheel->SetBounds(50, 50, 0, 0);
  wheel->Setup();
  EXPECT_EQ(wheel->Zone(5, 5), std::nullopt);
  EXPECT_EQ(wheel->Zone(0, 0), std::nullopt);
  TouchWheel& fresh = form->Add<TouchWheel>("TW", 1);
  fresh.SetBounds(0, 0, 300, 300);
  EXPECT_EQ(fresh.Zone(5, 5), std::nullopt);
  EXPECT_EQ(wheel->Zone(NAN, 5), std::nullopt);
}

TEST_F(TouchWheelTest, AShortPressClicksItsZoneWhereverItWanderedMeanwhile) {
  Down(150, 150);
  Up(154, 146);
  Down(5, 5);
  Move(150, 150);
  Move(8, 8);
  Up(9, 1);  // four pixels across, four up from the press
  Down(150, 30);
  Up(156, 30);  // six pixels away: a turn, not a key
  Down(235, 65);
  Up(235, 65);  // the ring on the diagonal is no key
  EXPECT_THAT(clicks, ElementsAre(4, 0));
}

TEST_F(TouchWheelTest, AHeldPressClicksItsHoldCodeFromTheThirdTickOnAndNothingAtRelease) {
  Down(150, 150);
  Ticks(2);
  EXPECT_THAT(clicks, IsEmpty());
  Ticks(1);
  EXPECT_THAT(clicks, ElementsAre(13));
  Ticks(3);
  EXPECT_THAT(clicks, ElementsAre(13, 13, 13, 13));
  Up(150, 150);
  Ticks(3);
  EXPECT_THAT(clicks, ElementsAre(13, 13, 13, 13)) << "neither a click at release nor a tick without a press";

  // The next press counts afresh, in its own zone.
  clicks.clear();
  Down(5, 295);
  Ticks(3);
  Up(5, 295);
  EXPECT_THAT(clicks, ElementsAre(15));
}

TEST_F(TouchWheelTest, ATickThatFindsThePressMovedAwayStopsTheHoldUntilTheNextPress) {
  Down(150, 150);
  Ticks(1);
  Move(150, 162);  // 12 pixels: found by the next tick
  Ticks(1);
  EXPECT_FALSE(wheel->TimerDown.Enabled());
  Move(150, 150);  // back again: the timer stays off
  Ticks(5);
  EXPECT_THAT(clicks, IsEmpty());
  Up(150, 150);
  EXPECT_THAT(clicks, ElementsAre(4)) << "released at its press point, it is a key again";

  clicks.clear();
  Down(150, 150);
  EXPECT_TRUE(wheel->TimerDown.Enabled());
  Move(150, 160);  // ten pixels is still near enough
  Ticks(3);
  EXPECT_THAT(clicks, ElementsAre(13));
}

TEST_F(TouchWheelTest, TurningClockwiseRaisesTheValueAndTurningBackFirstOnlyTurnsTheDirection) {
  wheel->SetValue(100);
  auto [x, y] = Ring(-87.5);
  Down(x, y);
  MoveAlong(-87.5, -2.5, 5);  // a quarter turn, a point every 5 degrees
  ASSERT_GE(values.size(), 10u);
  // Once the direction is settled every step raises the value, by at most 2.
  for (size_t i = 2; i < values.size(); ++i) {
    EXPECT_GT(values[i], values[i - 1]) << i;
    EXPECT_LE(values[i] - values[i - 1], 2) << i;
  }
  EXPECT_GT(wheel->Value(), 110);

  const double top = wheel->Value();
  const size_t changes = values.size();
  MoveAlong(-7.5, -7.5, 5);  // the first step back
  EXPECT_EQ(values.size(), changes);
  EXPECT_EQ(wheel->Value(), top);
  MoveAlong(-12.5, -32.5, -5);
  EXPECT_GT(values.size(), changes);
  EXPECT_LT(wheel->Value(), top);
}

TEST_F(TouchWheelTest, TheValueStopsAtItsBoundsAndChangeIsStillRaised) {
  wheel->SetMax(105);
  wheel->SetValue(100);
  auto [x, y] = Ring(-87.5);
  Down(x, y);
  MoveAlong(-87.5, -2.5, 5);
  ASSERT_GE(values.size(), 6u);
  EXPECT_EQ(wheel->Value(), 105);
  EXPECT_EQ(values.back(), 105);
  EXPECT_EQ(values[values.size() - 2], 105) << "Change at the bound with the value unchanged";

  // Counter-clockwise down to Min.
  values.clear();
  wheel->SetMin(104);
  MoveAlong(-7.5, -87.5, -5);
  EXPECT_EQ(wheel->Value(), 104);
  EXPECT_EQ(values.back(), 104);
}

TEST_F(TouchWheelTest, MovesOutsideTheCircleChangeNothingAndTheNextInsideOnlyRecords) {
  wheel->SetValue(50);
  auto [x, y] = Ring(-87.5);
  Down(x, y);
  MoveAlong(-87.5, -57.5, 5);
  const size_t changes = values.size();
  ASSERT_GT(changes, 0u);
  Move(295, 5);
  Move(299, 100);
  EXPECT_EQ(values.size(), changes);
  auto [x2, y2] = Ring(-22.5);  // far on: only recorded
  Move(x2, y2);
  EXPECT_EQ(values.size(), changes);
  MoveAlong(-17.5, -17.5, 5);
  EXPECT_EQ(values.size(), changes + 1);

  // Moves without a press do nothing at all.
  Up(x2, y2);
  values.clear();
  MoveAlong(-12.5, -2.5, 5);
  EXPECT_THAT(values, IsEmpty());
}

TEST_F(TouchWheelTest, WritingTheBoundsOrTheValueChecksNothingAndRaisesNothing) {
  wheel->SetMax(10);
  wheel->SetValue(500);
  wheel->SetMin(600);
  EXPECT_EQ(wheel->Max(), 10);
  EXPECT_EQ(wheel->Value(), 500);
  EXPECT_EQ(wheel->Min(), 600);
  EXPECT_THAT(values, IsEmpty());
}

TEST_F(TouchWheelTest, TheSurfaceTakesOneCopyOfTheFormAndTheCirclesOutlineTheWheel) {
  EXPECT_FALSE(wheel->Visible()) << "a screen shows the wheel's picture itself";
  form->Picture().Fill(platform::ArgbFromColour(0x0000FF));
  platform::FillRect(form->Picture(), platform::Rect{100, 100, 10, 10}, platform::ArgbFromColour(0x00FF00));
  wheel->MakeTransparent(100, 100);
  wheel->SetVisible(true);
  // The form turns blue elsewhere; the wheel keeps what it copied.
  form->Picture().Fill(platform::ArgbFromColour(0x00FFFF));
  EXPECT_EQ(platform.FrameRgb(55, 55), 0x00FF00u);
  EXPECT_EQ(platform.FrameRgb(65, 65), 0xFF0000u);
  EXPECT_EQ(platform.FrameRgb(10, 10), 0xFFFF00u);

  wheel->ShowCircles();
  auto* out = form->FindAs<platform::Shape>("TWOutCircle");
  auto* in = form->FindAs<platform::Shape>("TWInCircle");
  ASSERT_NE(out, nullptr);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(out->Bounds(), (platform::Rect{50, 50, 300, 300}));
  EXPECT_EQ(in->Bounds(), (platform::Rect{110, 110, 180, 180}));
  EXPECT_TRUE(out->Visible() && in->Visible());
  EXPECT_EQ(out->Kind(), platform::ShapeKind::Circle);
  EXPECT_EQ(platform.FrameRgb(200, 50), 0xFFFFFFu) << "the outer circle's white rim";
  wheel->ShowCircles();  // again: still two
  EXPECT_EQ(form->Controls().size(), 3u);
}

}  // namespace
}  // namespace dw::test
