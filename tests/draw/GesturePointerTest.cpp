// The pointer as the gesture tracker samples it from the input router: its
// place on the main menu's area and whether it counts as held there.
#include "draw/GesturePointer.h"

#include <gtest/gtest.h>

#include "platform/forms/InputRouter.h"
#include "screen/SkinForm.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

class GesturePointerTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    // The menu sits away from the origin so that router and menu coordinates differ: 110, 220 on
    // the router is 100, 200 on the menu. Its right and bottom edges fall at 810 and 500.
    menu = NewScreen();
    menu->PosX = 10;
    menu->PosY = 20;
    menu->W = 800;
    menu->H = 480;
  }
  ScreenHandle menu;
};

TEST_F(GesturePointerTest, HeldOnlyOnTheAreaWithTheLeftButtonAndNoShift) {
  struct Case {
    const char* name;
    float x, y;
    int button, shift;
    bool held;
    StrokePoint point;
  };
  // The point is given even when the pointer does not count as held, and it may lie outside the
  // area. Fractions go down, not towards zero: 9.5 - 10 = -0.5 becomes -1, where cutting it to 0
  // would put the pointer on the menu's left edge.
  const Case cases[] = {
      {"inside", 110, 220, platform::kLeftButton, 0, true, {100, 200}},
      {"top-left corner", 10, 20, platform::kLeftButton, 0, true, {0, 0}},
      {"bottom-right corner, both edges count", 810, 500, platform::kLeftButton, 0, true, {800, 480}},
      {"one past the right", 811, 300, platform::kLeftButton, 0, false, {801, 280}},
      {"above the area", 300, 19, platform::kLeftButton, 0, false, {290, -1}},
      {"left of the area", 9.5f, 300, platform::kLeftButton, 0, false, {-1, 280}},
      {"the right button", 110, 220, platform::kRightButton, 0, false, {100, 200}},
      {"Shift down", 110, 220, platform::kLeftButton, platform::kShiftKey, false, {100, 200}},
      {"Ctrl down does not matter", 110, 220, platform::kLeftButton, platform::kCtrlKey, true, {100, 200}},
  };
  for (const Case& c : cases) {
    platform::InputRouter& in = platform.Input();
    in.PointerDown(c.x, c.y, c.button, c.shift);
    const GestureInput got = ReadGestureInput(in, *menu);
    EXPECT_EQ(got.held, c.held) << c.name;
    EXPECT_EQ(got.point, c.point) << c.name;
    // The whole pixel at or below x, so 9.5 gives 9.
    EXPECT_EQ(got.absoluteX, static_cast<int>(c.x >= 0 ? c.x : c.x - 1)) << c.name;
    // Releasing the same button also leaves nothing pressed for the next case.
    in.PointerUp(c.x, c.y, c.button, 0);
    EXPECT_FALSE(ReadGestureInput(in, *menu).held) << c.name << ": released";
  }
}

}  // namespace
}  // namespace dw
