// A change inside one rectangle of a form damages only that rectangle of the
// display, and the frame timer composes only what was damaged.
#include <gtest/gtest.h>

#include "platform/Form.h"
#include "support/HeadlessPlatform.h"

namespace dw::test {
namespace {

TEST(Damage, RefreshOfAnAreaDamagesItsPlaceOnTheDisplayOnly) {
  HeadlessPlatform p;
  platform::Form& f = p.MakeForm(platform::Rect{100, 50, 300, 200}, 0x000000);
  p.Runtime().GetPresenter().PresentNow();
  EXPECT_TRUE(p.Desktop().Damaged().Empty());
  f.Refresh(platform::Rect{10, 20, 30, 40});
  f.Refresh(platform::Rect{50, 20, 10, 10});
  EXPECT_EQ(p.Desktop().Damaged(), (platform::Rect{110, 70, 50, 40}));
  f.Refresh(platform::Rect{290, 190, 50, 50});  // cut to the form
  EXPECT_EQ(p.Desktop().Damaged(), (platform::Rect{110, 70, 290, 180}));
  f.Refresh();
  EXPECT_EQ(p.Desktop().Damaged(), (platform::Rect{0, 0, 800, 480}));
}

TEST(Damage, PresentingChangesComposesTheDamagedAreaOnly) {
  HeadlessPlatform p;
  platform::Form& f = p.MakeForm(platform::Rect{0, 0, 800, 480}, 0x000000);
  p.Runtime().GetPresenter().PresentNow();
  const int framesBefore = p.Display().FramesPresented();
  f.Picture().Fill(0xFFFFFFFF);  // drawn everywhere, announced in one place
  f.Refresh(platform::Rect{10, 10, 20, 20});
  p.Runtime().GetPresenter().PresentChanges();
  EXPECT_EQ(p.Display().Frame().Pixel(15, 15) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(p.Display().Frame().Pixel(35, 15) & 0xFFFFFFu, 0u);
  EXPECT_EQ(p.Display().FramesPresented(), framesBefore + 1);
  p.Runtime().GetPresenter().PresentChanges();  // nothing changed since
  EXPECT_EQ(p.Display().FramesPresented(), framesBefore + 1);
}

TEST(Cursor, SetCursorPosIsWhereThePointerIsSeenUntilItMoves) {
  HeadlessPlatform p;
  p.Runtime().SetCursorPos(0, 481);
  EXPECT_EQ(p.Runtime().CursorX(), 0);
  EXPECT_EQ(p.Runtime().CursorY(), 481);
  p.Input().PointerMove(12, 34);
  EXPECT_EQ(p.Runtime().CursorX(), 12);
  EXPECT_EQ(p.Runtime().CursorY(), 34);
}

}  // namespace
}  // namespace dw::test
