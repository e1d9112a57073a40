// The fast display mode's motion: the ends, throws and friction, the speed
// limit, glides to a target, what a frame costs and reports, the finger
// through the input router (drag, flick, tap, double touch), the frame
// timer's re-arm and the rebuild after a failed frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/forms/Compositor.h"
#include "support/PaintCounter.h"
#include "touchlist/FastListFixture.h"

namespace dw::test {
namespace {


// Rows made from pictures, as tall as the physics cases need.
class FastListMotion : public FastListTest {
 protected:
  // The skin must be in place before Start builds the list. RowHeight comes out 4 px above
  // IconHeight, so a 30 px row needs an IconHeight of 26. The ASSERT leaves only this helper, so a
  // test goes on after it fails.
  void StartWithRowHeight(int rowHeight, const platform::Rect& r, int items) {
    SkinPicture("sel.bmp", 0x0000C0);
    SkinPicture("unsel.bmp", 0x204060);
    list->SelBMP = "sel.bmp";
    list->UnSelBMP = "unsel.bmp";
    list->IconHeight = rowHeight - 4;
    Start(r, items);
    ASSERT_EQ(list->View.RowHeight, rowHeight);
  }
  // Pixels from the top of item 0 to the top edge of the view: item 3 with Offset 10 at 30 px rows
  // gives 100. On a wrapped list it starts again at item 0, so differences hold only between two
  // wraps.
  double Position() const { return list->View.RowHeight * static_cast<double>(list->View.TopItem) + list->Fast.Offset; }

  // The finger, in display pixels, through the input router.
  void Down(float x, float y) { platform.Input().PointerDown(x, y); }
  void MoveTo(float x, float y) { platform.Input().PointerMove(x, y, platform::kLeftButton); }
  void Up(float x, float y) { platform.Input().PointerUp(x, y); }
  // Lets the double-click time pass, so the next press is a press of its own.
  void Pause() { platform.Clock().Advance(std::chrono::seconds(1)); }
  // Drops the events so far, then lets the double-click time pass so that the next Down is not
  // paired with an earlier one.
  void ClearQueue() {
    Delivered();
    Pause();
  }
};

// SetVelocity is in pixels a frame, negative towards item 0. With no limit, -12 from the start of
// 50 x 30 = 1500 px lands on 1488, which is item 49 with offset 18. LastRow 11 is the ten rows
// that fit in 300 px and one more for the partly scrolled row.
TEST_F(FastListMotion, TheEndsStopOrWrapTheList) {
  struct Case {
    const char* name;
    int16_t useLimit;
    double velocity;
    int top;
    double offset;
  };
  const Case cases[] = {
      {"stops at the top", 1, -12, 0, 0},
      {"an unknown limit stops too", 7, -12, 0, 0},
      {"no limit wraps", 0, -12, 49, 18},
      {"stops at the end", 1, 100000, 39, 29},  // E = (50 - 11) x 30 + 29
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseNewList();
    list->UseLimit = c.useLimit;
    list->MaxSpeed = 100000;
    StartWithRowHeight(30, platform::Rect{0, 0, 300, 300}, 50);
    ASSERT_EQ(list->View.LastRow, 11);
    list->SetVelocity(c.velocity);
    list->Draw();
    EXPECT_EQ(list->View.TopItem, c.top);
    EXPECT_EQ(list->Fast.Offset, c.offset);
  }
}

// Each Draw moves the list by the velocity the frame before took from the finger, so a move shows
// one frame late. The second frame runs into the start and only sets AtLimit; the third, starting
// at rest there, goes 10 px further back to 1490 = 49 x 30 + 20.
TEST_F(FastListMotion, UseLimit2WrapsOnceTheListRestsAtItsEnd) {
  list->UseLimit = 2;
  StartWithRowHeight(30, platform::Rect{0, 0, 300, 300}, 50);
  Down(150, 100);
  MoveTo(150, 110);
  list->Draw();  // the finger's first 10 px become velocity
  MoveTo(150, 120);
  list->Draw();
  EXPECT_TRUE(list->Fast.AtLimit);
  EXPECT_EQ(Position(), 0);
  MoveTo(150, 130);
  list->Draw();
  EXPECT_EQ(list->View.TopItem, 49);  // the last item above item 0
  EXPECT_EQ(list->Fast.Offset, 20);
  EXPECT_EQ(Drawn(300 - 1, 30 + 5), 0x0000C0u);  // item 0, selected, on row 1
}

// Each frame takes DragForce off the speed: 57 frames of 0.7 take 39.9 off 40, and the 58th brings
// it to rest. A force of zero or below takes nothing off. UseLimit 0 keeps the ends from stopping
// the throw first.
TEST_F(FastListMotion, AThrowSlowsByTheDragForceUntilItRests) {
  struct Case {
    double dragForce;
    int ticks;  // until the list rests; 0: still moving after 200
  };
  for (const Case c : {Case{0.7, 58}, Case{0, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.dragForce);
    UseNewList();
    list->UseLimit = 0;
    list->DragForce = c.dragForce;
    StartWithRowHeight(30, platform::Rect{0, 0, 300, 300}, 1000);
    list->SetVelocity(40);
    int ticks = 0;
    while (ticks < 200 && list->Fast.Velocity != 0) {
      list->Draw();
      ++ticks;
    }
    // A list still moving after 200 frames counts as 0, to match the table.
    EXPECT_EQ(list->Fast.Velocity == 0 ? ticks : 0, c.ticks);
    if (c.ticks == 0) {
      EXPECT_EQ(list->Fast.Velocity, 40);
    }
  }
}

// The limit is applied after the frame has moved: the throw of 80 goes its full 80 px once, is
// then cut to 50, and the second frame ends at 130. A speed taken from the finger stays at 80.
TEST_F(FastListMotion, MaxSpeedLimitsAThrowButNotADrag) {
  list->UseLimit = 0;
  list->DragForce = 0;
  StartWithRowHeight(30, platform::Rect{0, 0, 300, 300}, 1000);
  list->SetVelocity(80);
  list->Draw();
  EXPECT_EQ(Position(), 80);
  EXPECT_EQ(list->Fast.Velocity, 50);
  list->Draw();
  EXPECT_EQ(Position(), 130);

  Down(150, 290);
  MoveTo(150, 210);
  list->Draw();
  EXPECT_EQ(list->Fast.Velocity, 80);
  // Read after the frame that took the 80 px from the finger, because it is the next frame that
  // moves by them.
  const double before = Position();
  list->Draw();
  EXPECT_EQ(Position(), before + 80);
}

// The first frame still moves the full 40 px before the limit, counted as 0, takes the speed away.
// The other four frames stand still and must not log the warning again.
TEST_F(FastListMotion, ANegativeMaxSpeedHoldsTheListWithOneWarning) {
  list->UseLimit = 0;
  list->MaxSpeed = -5;
  StartWithRowHeight(30, platform::Rect{0, 0, 300, 300}, 100);
  list->SetVelocity(40);
  Frames(5);
  EXPECT_EQ(list->Fast.Velocity, 0);
  EXPECT_EQ(Position(), 40);
  EXPECT_EQ(LogLinesWith("WARNING! TouchList DL: MaxSpeed -5 counts as 0"), 1);
}

// The first Draw jumps to item 150, at 4500 px, with one whole redraw. From there each frame
// covers a tenth of what is left: 150 px of 1500, then 135 of 1350. The glide ends when the step
// falls below 0.1, so less than 1 px remains, and Target goes back to -1.
TEST_F(FastListMotion, AFarTargetRedrawsOnceThenGlidesATenthAFrame) {
  list->UseLimit = 0;
  list->MaxSpeed = 1000;
  StartWithRowHeight(30, platform::Rect{0, 0, 300, 300}, 1000);
  const uint64_t lists = list->Fast.ListsDrawn;
  list->View.Target = 6000;
  list->Draw();
  EXPECT_EQ(list->View.TopItem, 150);
  EXPECT_EQ(list->Fast.ListsDrawn, lists + 1);
  EXPECT_EQ(list->Fast.Velocity, 150);  // (6000 - 4500) / 10
  double lastStep = 0;
  int frames = 0;
  // The glide needs about 70 frames; the bound of 1000 only keeps a glide that never ends from
  // hanging the test.
  while (list->View.Target >= 0 && frames < 1000) {
    lastStep = list->Fast.Velocity;
    list->Draw();
    ++frames;
    if (list->View.Target >= 0) {
      EXPECT_NEAR(list->Fast.Velocity, (6000 - Position()) / 10, 1e-9);
    }
  }
  ASSERT_EQ(list->View.Target, -1);
  // The last step made was still at least 0.1 and the speed after it is below, so the glide ended
  // on the first frame that could end it.
  EXPECT_GE(std::abs(lastStep), 0.1);
  EXPECT_LT(std::abs(list->Fast.Velocity), 0.1);
  EXPECT_NEAR(Position(), 6000, 1);
  EXPECT_EQ(list->Fast.ListsDrawn, lists + 1);
}

// 200 frames of 15 px are 3000 px, or 100 rows of 30. Each row is drawn once, as it scrolls in,
// though a row takes two frames to pass, and no whole redraw is needed. Going back, 100 frames of
// 30 px cover the same way.
TEST_F(FastListMotion, AThrowAcrossAHundredRowsDrawsAHundredRows) {
  list->UseLimit = 0;
  list->DragForce = 0;
  StartWithRowHeight(30, platform::Rect{0, 0, 300, 300}, 1000);
  const uint64_t rows = list->Fast.RowsDrawn, lists = list->Fast.ListsDrawn;
  list->SetVelocity(15);
  Frames(200);
  EXPECT_EQ(list->View.TopItem, 100);
  EXPECT_EQ(list->Fast.RowsDrawn, rows + 100);
  EXPECT_EQ(list->Fast.ListsDrawn, lists);
  // The same backwards.
  list->SetVelocity(-30);
  Frames(100);
  EXPECT_EQ(list->View.TopItem, 0);
  EXPECT_EQ(list->Fast.RowsDrawn, rows + 200);
}

// The selected item 12 has its own colour, so a row drawn in the wrong place or state shows in the
// comparison.
TEST_F(FastListMotion, RowsScrolledInShowWhatAWholeRedrawShows) {
  list->UseLimit = 0;
  list->DragForce = 0;
  StartWithRowHeight(30, platform::Rect{0, 0, 300, 300}, 1000);
  ASSERT_TRUE(list->Sel(12));
  auto shown = [&] {
    const platform::ConstSurfaceView f = list->ShownFrame();
    std::vector<uint32_t> px;
    for (int y = 0; y < f.Height(); ++y)
      for (int x = 0; x < f.Width(); ++x) px.push_back(f.Pixel(x, y) & 0xFFFFFFu);
    return px;
  };
  // Scrolled on by whole rows (down, far down, back up past the start),
  // the rows match a list drawn afresh from the same item.
  const struct {
    double velocity;
    int frames;
    int top;
  } moves[] = {{15, 20, 10}, {30, 37, 47}, {-30, 23, 24}, {-15, 60, 994}};
  // The moves follow on from each other, and each ends on a whole row, as DrawList starts from an
  // item: 20 x 15 = 300 px is item 10, 37 rows more is 47, 23 back is 24, and 30 back from there
  // passes the start to 1000 - 6 = 994.
  for (const auto& m : moves) {
    SCOPED_TRACE(m.top);
    list->SetVelocity(m.velocity);
    Frames(m.frames);
    list->SetVelocity(0);
    ASSERT_EQ(list->View.TopItem, m.top);
    ASSERT_EQ(list->Fast.Offset, 0);
    const std::vector<uint32_t> scrolled = shown();
    list->DrawList(m.top);
    ASSERT_EQ(list->View.TopItem, m.top);
    EXPECT_TRUE(scrolled == shown());
  }
}

// One frame of 90 px crosses three rows but reports a single SCRL. Moving 10 px on from there
// leaves item 3 on top and reports nothing.
TEST_F(FastListMotion, AFrameThatMovesTheTopItemReportsOneScroll) {
  list->UseLimit = 0;
  list->MaxSpeed = 0;  // the list stops after the frame
  StartWithRowHeight(30, platform::Rect{0, 0, 300, 300}, 100);
  Delivered();
  list->SetVelocity(90);
  platform.Clock().Advance(std::chrono::milliseconds(20));
  platform.Loop().DoEvents();
  ASSERT_EQ(list->View.TopItem, 3);
  const auto events = Delivered();
  EXPECT_EQ(std::count(events.begin(), events.end(), "SCRL"), 1);
  list->SetVelocity(10);  // within the row
  platform.Clock().Advance(std::chrono::milliseconds(20));
  platform.Loop().DoEvents();
  EXPECT_EQ(Delivered(), std::vector<std::string>{});
}

// With 30 items and item 25 on top, item 1 comes round again on row 1 + 30 - 25 = 6, at y 120 with
// 20 px rows. The two rows are counted with no Draw after Sel, so Sel itself repaints them. The
// checked areas are 19 px high to leave out the separator on a row's last line.
TEST_F(FastListTest, SelOnAWrappedListRedrawsTheOldAndTheNewRow) {
  list->UseLimit = 0;
  list->MaxSpeed = 1000;
  Start(platform::Rect{0, 0, 320, 240}, 30);
  list->SetVelocity(25 * 20);
  list->Draw();
  ASSERT_EQ(list->View.TopItem, 25);
  ASSERT_TRUE(list->Sel(27));
  const uint64_t rows = list->Fast.RowsDrawn;
  // Item 27 on row 2; item 1 again below the end, on row 13 + 1 - 9 + 1.
  ASSERT_TRUE(list->Sel(1));
  EXPECT_EQ(list->Fast.RowsDrawn, rows + 2);
  EXPECT_EQ(CountDrawn(platform::Rect{0, 40, 160, 19}, kFastBlue), 0);
  EXPECT_GT(CountDrawn(platform::Rect{0, 40, 160, 19}, kFastWhite), 10);
  EXPECT_GT(CountDrawn(platform::Rect{0, 120, 160, 19}, kFastBlue), 10);
  EXPECT_EQ(list->Value(), 1);
  // Items run from 0 to 29; a number outside is refused and the selection stays.
  EXPECT_FALSE(list->Sel(30));
  EXPECT_FALSE(list->Sel(-1));
  EXPECT_EQ(list->Value(), 1);
}

// Rows 40 px high on a list at (100, 50) of the screen.
class FastListFinger : public FastListMotion {
 protected:
  // Settings such as UseLimit and EndBMP go on the list before this call. The queue is cleared
  // last, so a test sees only what its own touches cause.
  void StartFinger(int items = 50) {
    app().shell.Variables.Set("ilswaplr", "False");
    StartWithRowHeight(40, platform::Rect{100, 50, 300, 400}, items);
    ClearQueue();
  }
  // Takes points relative to the list and adds its place on the screen. No frame is drawn between
  // press and release, so the list has not moved when the release is judged.
  void Swipe(float x0, float y0, float x1, float y1) {
    Down(100 + x0, 50 + y0);
    MoveTo(100 + x1, 50 + y1);
    Up(100 + x1, 50 + y1);
    Pause();
  }
  void TapAt(float x, float y) { Swipe(x, y, x, y); }
};

// The press at y 100 is on row 2 of 40 px. A sideways way of 120 px is a flick and 90 is not; 50
// px up or down rules out both flick and tap. The swap variable is changed after the start and
// counts for the next release.
TEST_F(FastListFinger, AReleaseFarSidewaysIsAFlick) {
  struct Case {
    const char* name;
    const char* swap;
    float dx, dy;
    std::vector<std::string> queued;
  };
  const Case cases[] = {
      {"left", "False", -120, 10, {"FLCK-"}},
      {"right", "False", 120, -10, {"FLCK+"}},
      {"left, swapped", "True", -120, 10, {"FLCK+"}},
      {"too far vertically: neither flick nor tap", "False", -120, 50, {}},
      {"not far enough: a tap", "False", -90, 1, {"CLCK2", "MDWN2"}},
  };
  StartFinger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app().shell.Variables.Set("ilswaplr", c.swap);
    Swipe(200, 100, 200 + c.dx, 100 + c.dy);
    EXPECT_EQ(Queued(), c.queued);
    ClearQueue();
  }
}

// Touching the row already selected puts SCLK in front of the usual pair. The second tap, at y
// 125, is on row 3 and also has to take away the speed of 20.
TEST_F(FastListFinger, ATapSelectsItsRowAndStopsTheList) {
  StartFinger();
  TapAt(10, 20);  // the selected row 0
  EXPECT_EQ(Queued(), (std::vector<std::string>{"SCLK0", "CLCK0", "MDWN0"}));
  ClearQueue();
  list->UseLimit = 0;
  list->SetVelocity(20);
  TapAt(10, 3 * 40 + 5);
  EXPECT_EQ(list->Fast.Velocity, 0);
  EXPECT_EQ(list->Value(), 3);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"CLCK3", "MDWN3"}));
  EXPECT_GT(CountDrawn(platform::Rect{0, 120, 200, 39}, kFastBlue), 0);
}

// The first Draw after the move takes the finger's 100 px as speed and the second moves by them.
// The release then queues nothing, unlike a press and release on one spot.
TEST_F(FastListFinger, ADragMovesTheListWithTheFingerAndIsNoTap) {
  list->UseLimit = 0;
  StartFinger();
  Down(200, 300);
  list->Draw();
  MoveTo(200, 200);
  list->Draw();
  list->Draw();
  EXPECT_EQ(Position(), 100);
  Up(200, 200);
  EXPECT_EQ(Queued(), std::vector<std::string>{});
  EXPECT_FALSE(list->Fast.Dragging);
}

// With item 45 on top, row 5 would be item 50, one past the last, and holds the end row. The items
// begin again below it, so row 6 is item 0.
TEST_F(FastListFinger, ATapOnTheEndRowSelectsNothing) {
  SkinPicture("end.bmp", 0x404040);
  list->EndBMP = "end.bmp";
  list->UseLimit = 0;
  StartFinger();
  ASSERT_TRUE(list->View.HasEndRow);
  list->SetVelocity(45 * 40);
  list->MaxSpeed = 100000;
  list->Draw();
  list->SetVelocity(0);
  ASSERT_EQ(list->View.TopItem, 45);
  ClearQueue();
  TapAt(10, 5 * 40 + 20);  // row 5: the end row
  EXPECT_EQ(Queued(), std::vector<std::string>{});
  EXPECT_EQ(list->Value(), 0);
  TapAt(10, 6 * 40 + 20);  // row 6: item 0 again
  EXPECT_EQ(Queued(), (std::vector<std::string>{"SCLK0", "CLCK0", "MDWN0"}));
}

// The first tap selects item 2, and y 100 is on the same row, so both touches of the still case
// meet the selection. A first touch that moved 20 px, or a list in motion at the second, leaves
// the second touch without an event.
TEST_F(FastListFinger, ADoubleTouchOnAStillListReportsTheSelection) {
  struct Case {
    const char* name;
    float firstMove;
    double velocity;
    std::vector<std::string> queued;
  };
  const Case cases[] = {
      {"still", 0, 0, {"DBCK2", "MDWN2"}},
      {"first touch moved", 20, 0, {}},
      {"list moving", 0, 3, {}},
  };
  StartFinger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapAt(10, 2 * 40 + 5);
    ClearQueue();
    Down(110, 50 + 100);
    MoveTo(110, 50 + 100 + c.firstMove);
    Up(110, 50 + 100 + c.firstMove);
    list->Fast.Velocity = c.velocity;
    // The first touch's events are remembered and cut off below. ClearQueue can't be used here: it
    // would let the double-click time pass and part the two touches.
    std::vector<std::string> before = Queued();
    Down(110, 50 + 100);  // within the double-click time and distance
    Up(110, 50 + 100);
    std::vector<std::string> queued = Queued();
    queued.erase(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(before.size()));
    EXPECT_EQ(queued, c.queued);
    list->Fast.Velocity = 0;
    ClearQueue();
  }
}

// The wait is 20 ms less the time the frame took, rounded up to whole milliseconds: 5.3 ms leaves
// 14.7, so 15, and 19.999 ms still leaves 1. At 20 ms or more there is no interval, and a negative
// time counts as none spent.
TEST(FastListTiming, TheNextFrameComesTwentyMillisecondsAfterTheLastBegan) {
  using std::chrono::microseconds;
  struct Case {
    microseconds took;
    std::optional<int> next;
  };
  const Case cases[] = {
      {microseconds(0), 20},        {microseconds(5300), 15},     {microseconds(19600), 1},
      {microseconds(19999), 1},     {microseconds(20000), std::nullopt}, {microseconds(25000), std::nullopt},
      {microseconds(-3000), 20},
  };
  for (const Case& c : cases) EXPECT_EQ(NextTickInterval(c.took), c.next) << c.took.count();
}

// The test clock stands still while a frame draws, so the interval stays 20. The timer goes on
// while hibernated but its frame doesn't move the list. The missed step is not made up: after
// waking the list is at 20, not 30.
TEST_F(FastListMotion, FramesRunOnTheTimerAndRestWhileHibernated) {
  list->UseLimit = 0;
  list->DragForce = 0;
  StartWithRowHeight(30, platform::Rect{0, 0, 300, 300}, 100);
  list->SetVelocity(10);
  platform.Clock().Advance(std::chrono::milliseconds(20));
  platform.Loop().DoEvents();
  EXPECT_EQ(Position(), 10);
  EXPECT_EQ(list->TickInterval(), 20);
  app().screen.Services.shell.Hibernated = true;
  platform.Clock().Advance(std::chrono::milliseconds(20));
  platform.Loop().DoEvents();
  EXPECT_EQ(Position(), 10);
  app().screen.Services.shell.Hibernated = false;
  platform.Clock().Advance(std::chrono::milliseconds(20));
  platform.Loop().DoEvents();
  EXPECT_EQ(Position(), 20);
}

// The frame that finds the surfaces unfit only sets ReInit; the one after it rebuilds, starting
// from item 0 again and not from item 3. For 200 px, six rows of 30 fit, and with the extra one
// LastRow is 7.
TEST_F(FastListMotion, AFailedFrameRebuildsTheListOnTheNext) {
  list->UseLimit = 0;
  StartWithRowHeight(30, platform::Rect{0, 0, 300, 300}, 100);
  list->SetVelocity(100);
  list->Draw();
  ASSERT_EQ(list->View.TopItem, 3);
  list->SetBounds(0, 0, 300, 200);  // the surfaces no longer fit
  list->Draw();
  EXPECT_TRUE(list->ReInit);
  list->Draw();
  EXPECT_FALSE(list->ReInit);
  EXPECT_EQ(list->View.TopItem, 0);
  EXPECT_EQ(list->Fast.ListSurface.Height(), 400);
  EXPECT_EQ(list->View.LastRow, 7);
  // Built again after a resume: colours are not converted a second time.
  EXPECT_EQ(list->BackRGB, 0x204060);
}

// Setting ReInit by hand forces the rebuild without a failed frame, and the same Draw carries it
// out and clears the flag.
TEST_F(FastListTest, ARebuildKeepsTheColoursConvertedOnce) {
  Start(platform::Rect{0, 0, 320, 240}, 30);
  ASSERT_EQ(list->BackRGB, 0x800000);
  list->ReInit = true;
  list->Draw();
  EXPECT_FALSE(list->ReInit);
  EXPECT_EQ(list->BackRGB, 0x800000);
  EXPECT_EQ(list->LineColor, 0x00FF00);
  EXPECT_EQ(Shown(300, 25), 0x800000u);
}

// The label lies outside the list, so any repaint of it would mean that the frame damaged too
// much. PresentNow comes first to show everything once; the paint count and the damage are then
// the scroll frame's alone.
TEST_F(FastListTest, AScrollFrameRepaintsOnlyTheListAndComposesAsAFullFrameWould) {
  auto& label = screen->Add<PaintCounter>("label");
  label.SetBounds(500, 50, 200, 40);
  list->UseLimit = 0;
  Start(platform::Rect{100, 50, 300, 300}, 100);
  platform.Runtime().GetPresenter().PresentNow();
  const int paints = label.paints;
  list->SetVelocity(7);
  list->Draw();
  EXPECT_EQ(platform.Desktop().Damaged(), (platform::Rect{100, 50, 300, 300}));
  platform.Runtime().GetPresenter().PresentChanges();
  EXPECT_EQ(label.paints, paints);
  EXPECT_EQ(PixelsUnlikeAFullCompose(), 0);
  EXPECT_EQ(Displayed(300, 50 + 20 - 7 + 19), kFastLine);  // row 1's separator moved up 7 px
}

// The throw moves 5 + 4 + 3 + 2 + 1 = 15 px, which is the offset the list rests at and the shift
// in every later pixel check.
TEST_F(FastListTest, AListAtRestPresentsNothingUntilSomethingChanges) {
  list->UseLimit = 0;
  list->DragForce = 1;
  Start(platform::Rect{100, 50, 300, 300}, 100);
  platform.Runtime().GetPresenter().PresentNow();
  // At rest: no copy, no damage, nothing composed.
  const uint64_t presented = list->Fast.FramesPresented;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(FrameShowsSomething()) << i;
  EXPECT_EQ(list->Fast.FramesPresented, presented);

  // A throw of 5 slowing by 1: five frames move, the list then rests where
  // the last one showed it.
  list->SetVelocity(5);
  std::vector<bool> shown;
  for (int i = 0; i < 8; ++i) shown.push_back(FrameShowsSomething());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, false, false, false}));
  EXPECT_EQ(list->Fast.Offset, 15);
  EXPECT_EQ(PixelsUnlikeAFullCompose(), 0);
  EXPECT_EQ(Displayed(300, 50 + 20 - 15 + 19), kFastLine);  // row 1's separator, 15 px up

  // A new selection on the resting list shows at the next frame, once.
  ASSERT_TRUE(list->Sel(2));
  // The values in braces are evaluated from left to right, so the first is the frame right after
  // Sel.
  shown = {FrameShowsSomething(), FrameShowsSomething()};
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  EXPECT_EQ(PixelsUnlikeAFullCompose(), 0);
  EXPECT_GT(DisplayedPixels(platform::Rect{100, 50 + 40 - 15, 150, 19}, kFastBlue), 10);  // item 2's text

  // A slide across 300 px: six steps, then the list itself, then rest.
  list->TakeSlidePicture(true);
  list->View.SlidePos = 0;
  list->View.SlideDir = 1;
  shown.clear();
  for (int i = 0; i < 9; ++i) shown.push_back(FrameShowsSomething());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, true, true, false, false}));
  EXPECT_EQ(PixelsUnlikeAFullCompose(), 0);
  EXPECT_EQ(Displayed(300, 50 + 20 - 15 + 19), kFastLine);
}

}  // namespace
}  // namespace dw::test
