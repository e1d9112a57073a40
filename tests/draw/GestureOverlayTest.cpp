// Gestures as the program runs them: the real overlay window over a shown
// main menu, the tracker on its 5 ms timer of the fake clock, and input
// through the platform's input router, as the display or the bus give it.
// A stroke raises a still of the menu, stamps its trail, and runs its
// command 20 ticks after the release.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "draw/SnapshotOverlay.h"
#include "draw/SnapshotServices.h"
#include "draw/TrailBrush.h"
#include "screen/TouchFixture.h"
#include "support/PictureFixtures.h"

namespace dw::test::gesture_overlay {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

constexpr uint32_t kBrushRgb = 0x0000FF;  // blue
constexpr int kBrushSide = 6;             // a box of 10 x 10

class GestureOverlayTest : public TouchTest {
 protected:
  void SetUp() override {
    TouchTest::SetUp();
    // A brush of one colour whose top-left pixel is black (see-through).
    std::vector<uint32_t> px(kBrushSide * kBrushSide, kBrushRgb);
    px[0] = 0;
    dir.Write("skin/gestures.BMP", Bmp24(px, kBrushSide, kBrushSide));
    app().shell.skinpath = dir / "skin/";
    app().startup.Gestures = {"\"GO\",E ", "\"WEST\",W "};
    Words({"go", "west"});
    InstallSnapshotServices();
    LoadGestureWindow();
  }

  SnapshotOverlay& Overlay() { return dynamic_cast<SnapshotOverlay&>(*app().draw.GestureWindow); }
  bool OverlayShown() { return Overlay().Visible(); }
  uint32_t Still(int x, int y) { return Overlay().Window()->Picture().Pixel(x, y) & 0xFFFFFFu; }

  // Input as the display gives it, then one tick of the tracker.
  void Touch(int x, int y) {
    platform.Input().PointerDown(static_cast<float>(x), static_cast<float>(y));
    Ticks(1);
  }
  void Drag(int x, int y) {
    platform.Input().PointerMove(static_cast<float>(x), static_cast<float>(y), 1);
    Ticks(1);
  }
  void Lift(int x, int y) {
    platform.Input().PointerUp(static_cast<float>(x), static_cast<float>(y));
    Ticks(1);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) platform.Loop().RunFor(5ms);
  }
  // A stroke right along y = 300 from 100 to 300, still held.
  void DrawRight() {
    Touch(100, 300);
    for (int x : {160, 220, 300}) Drag(x, 300);
  }
};

TEST_F(GestureOverlayTest, AStrokeShowsTheStillWithItsTrailAndRunsOnTheTwentiethReleasedTick) {
  Touch(100, 300);
  EXPECT_FALSE(OverlayShown()) << "not moved yet";
  Drag(160, 300);
  ASSERT_TRUE(OverlayShown());
  EXPECT_TRUE(app().draw.GestureShown);
  EXPECT_TRUE(Overlay().Window()->TopMost());
  EXPECT_EQ(Still(600, 100), Pixel(600, 100)) << "the still of the menu";
  // The first stamp sits on the start, its box (10 x 10) centred there: the
  // brush's black corner lets the still through, the rest blends 100 of 255.
  EXPECT_EQ(Still(95, 295), Pixel(95, 295));
  const uint32_t under = Pixel(96, 296), blended = Still(96, 296);
  for (int shift : {16, 8}) {
    const int below = static_cast<int>((under >> shift) & 0xFF);
    EXPECT_NEAR(static_cast<int>((blended >> shift) & 0xFF), below * 155 / 255, 1) << shift;
  }
  EXPECT_NEAR(static_cast<int>(blended & 0xFF), 100 + static_cast<int>(under & 0xFF) * 155 / 255, 1);
  // Stamps every 20 pixels: 100, 120 and 140 for the step to 160.
  EXPECT_NE(Still(117, 297), Pixel(117, 297));
  EXPECT_EQ(Still(130, 300), Pixel(130, 300)) << "between two stamps";

  Drag(220, 300);
  Drag(300, 300);
  EXPECT_TRUE(Overlay().Valid());
  EXPECT_EQ(Overlay().Tracker().PointCount(), 4);
  Lift(300, 300);
  Ticks(18);
  EXPECT_THAT(seen, IsEmpty());
  EXPECT_TRUE(OverlayShown());
  Ticks(1);
  EXPECT_THAT(seen, ElementsAre("GO"));
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(app().draw.GestureShown);
  EXPECT_TRUE(Overlay().Valid()) << "the one just ended";

  // Leftwards runs the other line. (The tick after a stroke's end forgets
  // it: a press on the very same tick would carry it on.)
  Ticks(1);
  seen.clear();
  Touch(400, 200);
  Drag(300, 200);
  Drag(250, 200);
  EXPECT_TRUE(OverlayShown());
  EXPECT_EQ(Overlay().Tracker().PointCount(), 3);
  Lift(250, 200);
  Ticks(19);
  EXPECT_THAT(seen, ElementsAre("WEST"));
}

TEST_F(GestureOverlayTest, AStampRepaintsOnlyItsOwnBox) {
  DrawRight();
  ForgetDamage();
  Drag(310, 300);  // one stamp, on the previous point
  EXPECT_EQ(Damaged(), (platform::Rect{295, 295, 10, 10}));
}

TEST_F(GestureOverlayTest, ShortStrokesAndRefusedStrokesRunNothing) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> path;  // the first is the press
    bool overlay;
  };
  const Case cases[] = {
      {"within 8 px", {{100, 300}, {104, 304}, {108, 300}}, false},
      {"past 10 px, not past 60", {{100, 300}, {140, 300}, {150, 300}}, true},
      {"down matches no line", {{100, 100}, {100, 200}, {100, 300}}, true},
  };
  for (const Case& c : cases) {
    seen.clear();
    bool shown = false;
    Touch(c.path[0].first, c.path[0].second);
    for (size_t i = 1; i < c.path.size(); ++i) {
      Drag(c.path[i].first, c.path[i].second);
      shown = shown || OverlayShown();
    }
    Lift(c.path.back().first, c.path.back().second);
    Ticks(25);
    EXPECT_EQ(shown, c.overlay) << c.name;
    EXPECT_THAT(seen, IsEmpty()) << c.name;
    EXPECT_FALSE(OverlayShown()) << c.name;
  }
}

TEST_F(GestureOverlayTest, AStrokeWhosePressClosesTheErrorScreenIsNoGesture) {
  app().draw.Dimmer.ErrorScr("Title", "Subject", "Message", -1);
  ASSERT_TRUE(app().draw.Dimmer.ErrorShown());
  DrawRight();
  EXPECT_FALSE(app().draw.Dimmer.ErrorShown()) << "the press closed it";
  EXPECT_FALSE(OverlayShown());
  Lift(300, 300);
  Ticks(25);
  EXPECT_THAT(seen, IsEmpty());
  EXPECT_FALSE(OverlayShown());

  // Once released, the next stroke is a gesture again.
  DrawRight();
  EXPECT_TRUE(OverlayShown());
  Lift(300, 300);
  Ticks(20);
  EXPECT_THAT(seen, ElementsAre("GO"));
}

TEST_F(GestureOverlayTest, AStrokeLeavingItsStartInsideANoGestureZoneStaysTheScreens) {
  screen().NGs.Add("NG,a,b");
  screen().NGs.Add("NG,150,250,200,100");  // 150..350 x 250..350
  Touch(100, 300);
  Drag(160, 300);  // the first point past 10 pixels lies in the zone
  Drag(400, 300);
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(app().draw.GestureShown) << "the screen's own dragging goes on";
  Lift(400, 300);
  Ticks(25);
  EXPECT_THAT(seen, IsEmpty());

  // Leaving the start elsewhere, the same stroke is a gesture.
  Touch(100, 200);
  Drag(160, 200);
  Drag(400, 200);
  EXPECT_TRUE(OverlayShown());
  Lift(400, 200);
  Ticks(19);
  EXPECT_THAT(seen, ElementsAre("GO"));
}

TEST_F(GestureOverlayTest, ReleasingOverAButtonUnderAGestureRunsNoButton) {
  Button(80, 280, 300, 60, "\"BTN\"");
  DrawRight();
  Lift(300, 300);
  EXPECT_THAT(PressTexts(), IsEmpty()) << "overlay up and the stroke valid";
  Ticks(19);
  EXPECT_THAT(seen, ElementsAre("GO"));

  // A plain tap never raises the overlay: the button runs.
  Ticks(1);
  ClearLog();
  Touch(150, 300);
  Lift(150, 300);
  EXPECT_THAT(PressTexts(), ElementsAre("\"ONBTNPRESS||BTN\", False"));
}

TEST_F(GestureOverlayTest, ShiftHeldEndsTheStrokeAsIfReleased) {
  DrawRight();
  platform.Input().KeyDown(0x10);
  Ticks(19);
  EXPECT_THAT(seen, IsEmpty());
  Ticks(1);
  EXPECT_THAT(seen, ElementsAre("GO")) << "the button is still down";
}

TEST_F(GestureOverlayTest, NoGesturesOrAMinimisedProgramShowNothing) {
  app().startup.Gestures = {""};
  DrawRight();
  EXPECT_FALSE(OverlayShown()) << "no gestures";
  Lift(300, 300);
  Ticks(25);

  app().startup.Gestures = {"\"GO\",E "};
  app().screen.Services.shell.MainWindowState = 1;
  DrawRight();
  EXPECT_FALSE(OverlayShown()) << "minimised";
  Lift(300, 300);
  Ticks(25);
  EXPECT_THAT(seen, IsEmpty());

  // Blank lines turn tracking on, though nothing can match.
  app().screen.Services.shell.MainWindowState = 0;
  app().startup.Gestures = {" ", " "};
  DrawRight();
  EXPECT_TRUE(OverlayShown());
  EXPECT_NE(Still(97, 297), Pixel(97, 297)) << "the trail is drawn";
  Lift(300, 300);
  Ticks(20);
  EXPECT_FALSE(OverlayShown());
  EXPECT_THAT(seen, IsEmpty());
}

TEST_F(GestureOverlayTest, AnOverlayTakenAwayMidStrokeEndsItUnrecognised) {
  struct Case {
    const char* name;
    std::function<void()> takeAway;
  };
  const Case cases[] = {
      {"the step after a screen change", [] { HideSnapshot(); }},
      {"gesturesoff, then gestureson",
       [this] {
         Run("\"gesturesoff\"");
         EXPECT_FALSE(app().draw.GestureShown) << "the screens take moves again";
         Ticks(3);
         Run("\"gestureson\"");
       }},
  };
  for (const Case& c : cases) {
    seen.clear();
    DrawRight();
    ASSERT_TRUE(OverlayShown()) << c.name;
    c.takeAway();
    EXPECT_FALSE(OverlayShown()) << c.name;
    const int16_t points = Overlay().Tracker().PointCount();
    Drag(400, 300);
    Drag(500, 300);
    EXPECT_EQ(Overlay().Tracker().PointCount(), points) << c.name << ": no more points";
    EXPECT_FALSE(OverlayShown()) << c.name;
    Lift(500, 300);
    Ticks(25);
    EXPECT_THAT(seen, IsEmpty()) << c.name;
  }
  // The next stroke works again.
  DrawRight();
  Lift(300, 300);
  Ticks(19);
  EXPECT_THAT(seen, ElementsAre("GO"));
}

TEST_F(GestureOverlayTest, GesturesOffStopsTheTrackerAndOnlyWhenGesturesAreUsed) {
  Run("\"gesturesoff\"");
  EXPECT_FALSE(Overlay().TimerDrawOn());
  DrawRight();
  EXPECT_FALSE(OverlayShown());
  Lift(300, 300);
  Ticks(25);
  EXPECT_THAT(seen, IsEmpty());

  app().shell.usegestures = false;
  Run("\"gestureson\"");
  EXPECT_FALSE(Overlay().TimerDrawOn()) << "usegestures off: gestureson does nothing";
  app().shell.usegestures = true;
  Run("\"gestureson\"");
  EXPECT_TRUE(Overlay().TimerDrawOn());
  app().shell.usegestures = false;
  Run("\"gesturesoff\"");
  EXPECT_TRUE(Overlay().TimerDrawOn()) << "usegestures off: gesturesoff does nothing";
  DrawRight();
  Lift(300, 300);
  Ticks(19);
  EXPECT_THAT(seen, ElementsAre("GO"));
}

TEST_F(GestureOverlayTest, ACommandThatPumpsTheLoopRunsOnceAndOneThatThrowsStillEndsTheStroke) {
  int runs = 0;
  cs().Handlers.OwnWords.Replace("go", [&](std::string&, ScreenHandle, bool&) {
    ++runs;
    platform.Loop().RunFor(200ms);  // the tracker's timer keeps falling due
    return StageResult::Done;
  });
  DrawRight();
  Lift(300, 300);
  Ticks(40);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(OverlayShown());

  cs().Handlers.OwnWords.Replace("go", [&](std::string&, ScreenHandle, bool&) -> StageResult {
    ++runs;
    throw std::runtime_error("broken command");
  });
  DrawRight();
  Lift(300, 300);
  Ticks(19);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(app().draw.GestureShown);
  EXPECT_EQ(Overlay().Tracker().PointCount(), 0);
  EXPECT_TRUE(Overlay().TimerDrawOn());
}

TEST_F(GestureOverlayTest, ASkinSwitchLoadsTheWindowAfreshWithTheNewFoldersBrush) {
  EXPECT_EQ(Overlay().Brush().Picture().Width(), kBrushSide);
  app().skin.Switch.StopGestureTracking();
  EXPECT_FALSE(Overlay().TimerDrawOn());
  app().shell.skinpath = dir / "other/";  // no brush of its own
  app().skin.Switch.RestartGestureTracking();
  EXPECT_TRUE(Overlay().TimerDrawOn());
  EXPECT_EQ(Overlay().Brush().BoxWidth(), 44) << "the built-in ball";
  DrawRight();
  ForgetDamage();
  Drag(310, 300);
  EXPECT_EQ(Damaged(), (platform::Rect{278, 278, 44, 44})) << "one stamp repaints its 44 x 44 box";
  Lift(310, 300);
  Ticks(19);
  EXPECT_THAT(seen, ElementsAre("GO"));

  app().shutdown.Hooks.UnloadGestureWindow();
  EXPECT_FALSE(Overlay().TimerDrawOn());
  EXPECT_EQ(Overlay().LoadedWindow(), nullptr);
}

// ---- The brush ----

TEST(TrailBrushTest, TheBuiltInBallIsRedOnSeeThroughBlack) {
  const TrailBrush brush;
  ASSERT_EQ(brush.Picture().Width(), 40);
  EXPECT_EQ(brush.BoxWidth(), 44);
  EXPECT_EQ(brush.BoxHeight(), 44);
  EXPECT_EQ(brush.Picture().Pixel(0, 0) & 0xFFFFFFu, 0u) << "black corners";
  const uint32_t centre = brush.Picture().Pixel(20, 20);
  EXPECT_GT((centre >> 16) & 0xFF, (centre >> 8) & 0xFF) << "red";
  EXPECT_NE(centre & 0xFFFFFFu, 0u);
  // Inside the ball nothing is black.
  for (int x = 2; x < 38; ++x) EXPECT_NE(brush.Picture().Pixel(x, 20) & 0xFFFFFFu, 0u) << x;
}

TEST(TrailBrushTest, TheSkinsPictureInAnyCaseElseTheBall) {
  TempDir dir;
  TrailBrush brush;
  dir.Write("a/GESTURES.bmp", Bmp24(std::vector<uint32_t>(7 * 5, kBrushRgb), 7, 5));
  brush.Load(dir / "a/");
  EXPECT_EQ(brush.BoxWidth(), 11);
  EXPECT_EQ(brush.BoxHeight(), 9);
  dir.Write("b/Gestures.bmp", "BM not a picture");
  brush.Load(dir / "b/");
  EXPECT_EQ(brush.Picture().Width(), 40) << "a broken picture keeps the ball";
  brush.Load(dir / "none/");
  EXPECT_EQ(brush.Picture().Width(), 40);
}

TEST(TrailBrushTest, AnOddBoxRoundsItsCornerHalvesToEven) {
  TempDir dir;
  dir.Write("Gestures.bmp", Bmp24(std::vector<uint32_t>(5 * 5, kBrushRgb), 5, 5));
  TrailBrush brush;
  brush.Load(dir / "");
  platform::DeviceContext target(100, 100, 0xFF000000u);
  // A box of 9: 50 - 4.5 = 45.5 rounds to 46, 54.5 to 54; 51 gives 46.5 -> 46 and 55.5 -> 56.
  EXPECT_EQ(brush.Stamp(target.Handle(), {50, 51}), (platform::Rect{46, 46, 8, 10}));
  EXPECT_EQ(target.Target().Pixel(45, 50) & 0xFFFFFFu, 0u);
  EXPECT_NE(target.Target().Pixel(46, 50) & 0xFFu, 0u);
}

}  // namespace
}  // namespace dw::test::gesture_overlay
