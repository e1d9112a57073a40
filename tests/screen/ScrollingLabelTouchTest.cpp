// A scrolling label made by the screen's first show passes its touch-downs
// to the screen's own press handling where they happened, and no release:
// the press it started stays down.
#include <gmock/gmock.h>

#include <chrono>

#include "draw/ScrollLabel.h"
#include "screen/TouchFixture.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

TEST_F(TouchTest, AScrollingLabelPassesItsTouchDownAtItsPlaceOnceAndNoRelease) {
  // A button under the label's point (5, 5); the label's code swaps at each
  // touch-down that reaches the screen.
  Button(44, 64, 3, 3, "\"GO\"");
  std::string line = R"(L,40,60,100,20,255,255,255,10,"DejaVu Sans","one>>two","scroll-left")";
  screen().Addlbl(line);
  screen().DoLabels();
  auto* scroller = dynamic_cast<ScrollLabel*>(screen().ScrLbl(1)->View);
  ASSERT_NE(scroller, nullptr);
  ASSERT_TRUE(scroller->HasBackground());
  ClearLog();

  platform.Input().PointerDown(45, 65);
  EXPECT_EQ(Press().PressedCommand, "\"GO\"") << "the press reached the screen at (45, 65)";
  platform.Input().PointerUp(45, 65);
  EXPECT_THAT(PressTexts(), IsEmpty()) << "no release reached the screen";
  EXPECT_TRUE(Press().TouchActive);
  EXPECT_EQ(Press().PressedCommand, "\"GO\"");

  // Away from the button the touch-down hits the label itself, once.
  platform.Clock().Advance(std::chrono::seconds(1));
  platform.Input().PointerDown(100, 70);
  platform.Input().PointerUp(100, 70);
  EXPECT_EQ(screen().GetTag(1), "two>>one");
}

}  // namespace
}  // namespace dw::test
