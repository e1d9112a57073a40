// The gesture tracker tick by tick on a window that records what it is
// asked: when the overlay shows, what is traced, when a stroke runs.
#include "draw/GestureTracker.h"
#include "draw/NoGestureZone.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/AppFixture.h"

namespace dw {
namespace {

using Points = std::vector<StrokePoint>;

// Stands in for the real window. It keeps what the tracker asks of it in plain public fields, and
// a test can also change those fields in mid-stroke.
class RecordingSurface : public GestureSurface {
 public:
  bool InNoGestureZone(StrokePoint p) override {
    // Strict on all four sides, so with the default zoneSize of 0 no point can be inside and the
    // zone is off.
    return p.x > zone.x && p.x < zone.x + zoneSize && p.y > zone.y && p.y < zone.y + zoneSize;
  }
  void ShowOverlay() override {
    ++shows;
    visible = true;
  }
  bool OverlayVisible() const override { return visible; }
  void HideOverlay() override { visible = false; }
  void Stamp(StrokePoint centre) override { stamps.push_back(centre); }
  void Recognize(std::span<const StrokePoint> points) override {
    // The span only borrows its points, so they are copied to outlast the call. The copy is made
    // before the hook runs, so a stroke whose hook throws is still counted.
    recognized.emplace_back(points.begin(), points.end());
    if (onRecognize) onRecognize();
  }

  StrokePoint zone{-1000, -1000};
  int zoneSize = 0;
  int shows = 0;
  bool visible = false;
  Points stamps;
  std::vector<Points> recognized;
  std::function<void()> onRecognize;
};

class GestureTrackerTest : public test::AppTest {
 protected:
  // The second value is x plus 100, as if the display began at x = -100. Hold(0, 0) thus lies 100
  // pixels in, clear of the ignored left edge.
  void Hold(int32_t x, int32_t y) { tracker.Tick({{x, y}, x + 100, true}, surface); }
  void Release(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) tracker.Tick({{0, 0}, 100, false}, surface);
  }
  void DrawRight() {
    for (int32_t x = 100; x <= 300; x += 20) Hold(x, 300);
  }
  bool Shown() const { return app().draw.GestureShown; }

  GestureTracker tracker;
  RecordingSurface surface;
};

// The longer axis sets the number of steps, and the rounded step is then repeated: three steps of
// 17.5 end at 54 (3 * 18), not at 52. The end point is left out.
TEST(GestureTrailTest, StampsEveryTwentyPixelsRoundingHalvesToEven) {
  // 50 / 20 = 2.5 rounds to the even 2, which gives steps of 25 and 5.
  EXPECT_EQ(TrailStamps({100, 100}, {150, 110}), (Points{{100, 100}, {125, 105}}));
  EXPECT_EQ(TrailStamps({0, 0}, {5, 0}), (Points{{0, 0}}));  // always one stamp
  // 3.5 and 1.5 steps give 4; a step of 17.5 and -7.5 gives 18 and -8.
  EXPECT_EQ(TrailStamps({0, 0}, {70, -30}), (Points{{0, 0}, {18, -8}, {36, -16}, {54, -24}}));
}

TEST_F(GestureTrackerTest, AStrokeShowsTracesAndRunsOnTheTwentiethReleasedTick) {
  DrawRight();
  EXPECT_EQ(surface.shows, 1);
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(tracker.Valid());
  // Start, then every point from the first beyond 10 pixels.
  EXPECT_EQ(tracker.PointCount(), 11);
  EXPECT_EQ(surface.stamps.front(), (StrokePoint{100, 300}));
  // Eleven points make ten stretches of 20 pixels, and a stretch of that length gets one stamp, at
  // its start.
  EXPECT_EQ(surface.stamps.size(), 10u);
  Release(19);
  EXPECT_TRUE(surface.recognized.empty());
  EXPECT_TRUE(surface.visible);
  Release();
  ASSERT_EQ(surface.recognized.size(), 1u);
  EXPECT_EQ(StrokeString(surface.recognized[0]), " E ");
  EXPECT_FALSE(surface.visible);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(tracker.PointCount(), 0);
}

TEST_F(GestureTrackerTest, ShortStrokesLeaveNoTrace) {
  Hold(100, 100);
  // The move is 10 on either axis but about 14 along the diagonal, so the limit is measured by
  // axis.
  Hold(110, 110);  // 10 pixels: not yet
  Release(25);
  EXPECT_EQ(surface.shows, 0);
  EXPECT_FALSE(Shown());
  // Beyond 10 but within 60: shown, never run.
  Hold(100, 100);
  // Exactly 60 pixels from the start, which still counts as within the limit.
  Hold(160, 100);
  EXPECT_EQ(surface.shows, 1);
  EXPECT_FALSE(tracker.Valid());
  Release(20);
  EXPECT_TRUE(surface.recognized.empty());
}

// The zone spans 105 to 145 across and 290 to 330 down. The stroke starts outside it at 100,300,
// so what decides is the point where it first gets beyond 10 pixels. Later points from 160 on are
// outside again, yet the stroke stays refused until it is released.
TEST_F(GestureTrackerTest, AStrokeLeavingAtANoGestureZoneShowsAndRunsNothing) {
  surface.zone = {105, 290};
  surface.zoneSize = 40;
  DrawRight();  // 120,300 is the first point beyond 10 pixels
  EXPECT_EQ(surface.shows, 0);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(surface.stamps.empty());
  Release(20);
  EXPECT_TRUE(surface.recognized.empty());
  // The next stroke is tested afresh.
  Hold(400, 100);
  Hold(400, 200);
  EXPECT_EQ(surface.shows, 1);
}

TEST_F(GestureTrackerTest, ComingBackWithinTwentyTicksContinuesTheStroke) {
  Hold(100, 300);
  Hold(200, 300);
  // One tick short of the end. The released ticks report 0,0, and that position must not join the
  // stroke, or more directions than E and S would appear.
  Release(19);
  Hold(200, 400);
  Release(20);
  ASSERT_EQ(surface.recognized.size(), 1u);
  EXPECT_EQ(StrokeString(surface.recognized[0]), " E S ");
}

TEST_F(GestureTrackerTest, TheDisplaysLeftEdgeIsIgnored) {
  tracker.Tick({{-99, 300}, 1, true}, surface);
  EXPECT_EQ(tracker.PointCount(), 0);
  tracker.Tick({{-98, 300}, 2, true}, surface);
  EXPECT_EQ(tracker.PointCount(), 1);
}

TEST_F(GestureTrackerTest, RecordingStopsAtTwoHundredPoints) {
  Hold(0, 0);
  // With the first point this makes 300 held ticks, of which 200 are kept.
  for (int32_t i = 1; i < 300; ++i) Hold(20 + i, 0);
  EXPECT_EQ(tracker.PointCount(), 200);
  const size_t stamps = surface.stamps.size();
  Hold(500, 0);
  EXPECT_EQ(surface.stamps.size(), stamps);
  Release(20);
  ASSERT_EQ(surface.recognized.size(), 1u);
  EXPECT_EQ(surface.recognized[0].size(), 200u);
}

TEST_F(GestureTrackerTest, AnOverlayHiddenDuringTheStrokeEndsItUnrecognised) {
  Hold(100, 300);
  Hold(200, 300);
  // Hidden from outside, not by the tracker, which has to notice it at its next tick.
  surface.HideOverlay();
  const int16_t points = tracker.PointCount();
  Hold(300, 300);
  EXPECT_EQ(tracker.PointCount(), points);
  Release(20);
  EXPECT_TRUE(surface.recognized.empty());
  EXPECT_FALSE(Shown());
}

// The hook calls Tick again from inside Recognize. Its 40 released ticks are twice what ends a
// stroke, so a tracker that did not ignore them would run the same stroke again.
TEST_F(GestureTrackerTest, TicksDuringTheCommandDoNothingAndAThrowStillResets) {
  // The command pumps the loop: the timer keeps ticking meanwhile.
  surface.onRecognize = [this] { Release(40); };
  DrawRight();
  Release(20);
  EXPECT_EQ(surface.recognized.size(), 1u);
  EXPECT_FALSE(Shown());

  surface.onRecognize = [] { throw std::runtime_error("command failed"); };
  DrawRight();
  EXPECT_THROW(Release(20), std::runtime_error);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(surface.visible);
  EXPECT_EQ(tracker.PointCount(), 0);
  surface.onRecognize = nullptr;
  DrawRight();
  Release(20);
  // One stroke from the first part, the one that threw, and this last one, which shows that the
  // tracker still works after the exception.
  EXPECT_EQ(surface.recognized.size(), 3u);
}

}  // namespace
}  // namespace dw

namespace dw {
namespace {

TEST_F(GestureTrackerTest, NoGestureZonesAreStrictScaledAndSkipBadLines) {
  ScreenHandle screen = NewScreen();
  screen->OW = 400;
  screen->OH = 240;
  screen->W = 800;
  screen->H = 480;
  screen->NGs.Add("NG,a,b");
  screen->NGs.Add("NG,10,10");
  // Were the x read as 0, this line would make a zone of 0..40 by 20..60, and the point 20,30
  // below would wrongly be inside.
  screen->NGs.Add("NG,x,10,20,20");
  // 800 / 400 and 480 / 240 both give a factor of 2, so 10 and 10 + 20 become 20 and 60.
  screen->NGs.Add("NG,10,10,20,20");  // 20..60 x 20..60 shown
  struct Case {
    StrokePoint p;
    bool in;
  };
  for (const Case& c : {Case{{21, 21}, true}, Case{{59, 59}, true}, Case{{20, 30}, false}, Case{{30, 60}, false},
                        Case{{100, 30}, false}}) {
    SCOPED_TRACE(std::to_string(c.p.x) + "," + std::to_string(c.p.y));
    EXPECT_EQ(InNoGestureZone(*screen, c.p), c.in);
  }
  screen->OW = 0;  // no design size: no zones
  EXPECT_FALSE(InNoGestureZone(*screen, {30, 30}));
}

}  // namespace
}  // namespace dw
