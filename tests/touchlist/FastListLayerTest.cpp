// The fast list shown by the display as a layer of its own: after every
// frame the display shows exactly what a full composition of the desktop
// shows, the layer is used whenever nothing else is over the list, and only
// the rows drawn travel to the display.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/pixels/PixelLoops.h"
#include "support/PaintCounter.h"
#include "touchlist/FastListFixture.h"

namespace dw::test {
namespace {

class FastListLayer : public FastListTest {
 protected:
  static constexpr platform::Rect kPlace{100, 50, 300, 300};

  // Stripes on the screen's picture, so that a transparent list shows
  // whether the right part of it is under its rows.
  void StripeScreen() {
    for (int y = 0; y < screen->Height(); y += 8)
      platform::FillRect(screen->Picture(), platform::Rect{0, y, screen->Width(), 4}, 0xFF000000u | (kScreenRgb ^ 0x00FFFF));
  }

  void StartList(bool transparent) {
    list->UseLimit = 0;
    list->DragForce = 0;
    if (transparent) list->BackRGB = 0xFF00FF;
    StripeScreen();
    Start(kPlace, 200);
    ASSERT_EQ(list->DisplayMode, 3);
    ASSERT_EQ(list->Transparency, transparent);
    platform.Runtime().GetPresenter().PresentNow();
  }

  // One frame of the list and the frame timer's present; a drag moves the
  // finger 10 px up, a throw keeps the list a row a frame.
  void Frame(bool drag) {
    if (drag) {
      list->Fast.Dragging = true;
      list->Fast.CurY -= 10;
    } else {
      list->SetVelocity(list->View.RowHeight);
    }
    list->Draw();
    platform.Runtime().GetPresenter().PresentChanges();
  }

  // 'L' where the display shows the list as its layer, '-' elsewhere. A
  // drag's first frame moves nothing: the finger has not moved yet.
  char LayerMark() { return platform.Display().LayerShown() ? 'L' : '-'; }
};

TEST_F(FastListLayer, EveryFrameShowsWhatAFullComposeShowsAndUsesTheLayerWhenNothingIsOverTheList) {
  struct Case {
    std::string name;
    bool transparent;
    bool drag;
    // Run before frames 4 and 7 (counted from 1).
    std::function<void()> before4, before7;
    std::string marks;
  };
  auto none = [] {};
  platform::Form* menu = nullptr;
  PaintCounter* beside = nullptr;
  const Case cases[] = {
      {"opaque throw", false, false, none, none, "LLLLLLLLLL"},
      {"opaque drag", false, true, none, none, "-LLLLLLLLL"},
      {"transparent throw", true, false, none, none, "LLLLLLLLLL"},
      {"transparent drag", true, true, none, none, "-LLLLLLLLL"},
      {"a menu opens over part of the list",
       false, false,
       [&] { menu = &platform.MakeForm(platform::Rect{150, 100, 120, 90}, 0x00A0A0, "frmMenu"); },
       [&] { menu->Hide(); }, "LLL----LLL"},
      {"a transparent list under the dimmer",
       true, false,
       [&] {
         menu = &platform.MakeForm(platform::Rect{0, 0, 800, 480}, 0x000000, "frmDim");
         menu->SetOpacity(120);
       },
       [&] { menu->Hide(); }, "LLL----LLL"},
      {"a keyed form over the list",
       false, true,
       [&] {
         menu = &platform.MakeForm(platform::Rect{0, 0, 800, 480}, 0xFF00FF, "frmKeyed");
         menu->SetColourKey(0xFF00FF);
       },
       [&] { menu->Hide(); }, "-LL----LLL"},
      {"the screen fading",
       true, false, [&] { screen->SetOpacity(200); }, [&] { screen->SetOpacity(255); }, "LLL----LLL"},
      {"a region cutting a corner off the screen",
       false, false,
       [&] {
         screen->SetClip(platform::Region::FromRects(800, 480, {{0, 0, 800, 100}, {0, 100, 300, 380}}));
       },
       [&] { screen->ClearClip(); }, "LLL----LLL"},
      {"a label beside the list repaints itself",
       false, false,
       [&] {
         beside = &screen->Add<PaintCounter>("clock");
         beside->SetBounds(500, 50, 100, 30);
       },
       [&] { screen->Refresh(beside->Bounds()); }, "LLL-LLLLLL"},
      {"a label over the list repaints itself",
       false, false,
       [&] {
         beside = &screen->Add<PaintCounter>("over");
         beside->SetBounds(150, 300, 100, 30);
       },
       [&] { screen->Refresh(beside->Bounds()); }, "LLL-------"},
      // Shown again, the list damages its own place only: its layer comes
      // back with that frame.
      {"the list hidden and shown again",
       false, false, [&] { list->SetVisible(false); },
       [&] { list->SetVisible(true); }, "LLL---LLLL"},
      {"a slide starts",
       true, false,
       [&] {
         list->TakeSlidePicture(true);
         list->View.SlidePos = 0;
         list->View.SlideDir = 1;
       },
       none, "LLL------L"},
      {"the list resized",
       false, false, [&] { list->SetBounds(120, 60, 250, 280); }, none, "LLL-LLLLLL"},
      {"a whole frame presented in between",
       true, true, [&] { platform.Runtime().GetPresenter().PresentNow(); },
       [&] { platform.Runtime().GetPresenter().PresentNow(); }, "-LLLLLLLLL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseNewList();
    StartList(c.transparent);
    std::string marks;
    for (int frame = 1; frame <= static_cast<int>(c.marks.size()); ++frame) {
      if (frame == 4) c.before4();
      if (frame == 7) c.before7();
      Frame(c.drag);
      marks += LayerMark();
      const int unlike = PixelsUnlikeAFullCompose();
      EXPECT_EQ(unlike, 0) << "frame " << frame;
      if (unlike != 0) break;
    }
    EXPECT_EQ(marks, c.marks);
    // The next test case starts on a clean screen.
    screen->SetOpacity(255);
    screen->ClearClip();
    if (menu) menu->Hide();
    menu = nullptr;
    if (beside) beside->SetVisible(false);
    beside = nullptr;
  }
}

TEST_F(FastListLayer, AThrowHandsTheDisplayOnlyTheRowsItDraws) {
  StartList(false);
  const int rh = list->View.RowHeight;
  const int surface = list->Fast.ListSurface.Height();
  // A throw a row a frame: one new row a frame, and now and then the rows
  // moved back to the surface's top when they reach its bottom.
  const int moved = (list->View.LastRow + 1) * rh;
  int oneRow = 0, others = 0;
  Frame(false);
  EXPECT_EQ(platform.Display().RowsLastPresented(), surface);  // the first time, whole
  for (int i = 0; i < 60; ++i) {
    Frame(false);
    ASSERT_TRUE(platform.Display().LayerShown());
    const int rows = platform.Display().RowsLastPresented();
    if (rows == rh) ++oneRow;
    else EXPECT_EQ(rows, moved) << i;
    others += rows != rh;
  }
  EXPECT_GT(oneRow, 40);
  EXPECT_GT(others, 0);
  // A whole frame in between: the next frame hands the layer over whole.
  platform.Runtime().GetPresenter().PresentNow();
  EXPECT_FALSE(platform.Display().LayerShown());
  Frame(false);
  EXPECT_EQ(platform.Display().RowsLastPresented(), surface);
  EXPECT_EQ(PixelsUnlikeAFullCompose(), 0);
}

TEST_F(FastListLayer, ATransparentListShownAsALayerMergesItsRowsOnlyWhenItsFrameIsRead) {
  StartList(true);
  Frame(false);
  ASSERT_TRUE(platform.Display().LayerShown());
  for (int i = 0; i < 5; ++i) Frame(true);
  EXPECT_TRUE(list->Fast.MergePending);  // no frame merged while the layer shows the rows
  // Read, it shows the rows over the screen as the display does.
  EXPECT_EQ(PixelsUnlikeAFullCompose(), 0);
  EXPECT_FALSE(list->Fast.MergePending);
}

}  // namespace
}  // namespace dw::test
