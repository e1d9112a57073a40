// The overlay window (the program's GestureOverlay) on a headless desktop with a fake clock: the still
// CopyCat takes (dimmer off, on, no screen visible, overlay already up) and
// the transitions of HideEx frame by frame, how they end whatever the frame
// time, the transition time or the time of day, and the fade of effect 0.
#include "draw/SnapshotOverlay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "draw/SnapshotServices.h"
#include "draw/FadeOutWindow.h"
#include "draw/DimmerWindow.h"
#include "platform/forms/Form.h"
#include "platform/pixels/PixelLoops.h"
#include "screen/SkinForm.h"
#include "skin/MenuAndDimmer.h"
#include "support/AppFixture.h"

namespace dw::snapshot_overlay {
namespace {

using platform::Rect;
using namespace std::chrono_literals;

constexpr uint32_t kMenuColour = 0x0000C0;   // 0x00BBGGRR: red
constexpr uint32_t kOtherColour = 0xC00000;  // blue

// One frame of a transition as the pump saw it: the visible part and the top.
struct Frame {
  Rect visible;
  int top;
  bool operator==(const Frame&) const = default;
};

class OverlayTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    menu = AddScreen("menu.skin", Rect{0, 0, 800, 480}, kMenuColour);
    app().screen.CurScreen = "menu.skin";
    InstallSnapshotServices();
  }

  ScreenHandle AddScreen(const char* tag, const Rect& r, uint32_t colour) {
    ScreenHandle s = NewScreen();
    s->Tag = tag;
    s->PosX = r.x;
    s->PosY = r.y;
    s->W = r.w;
    s->H = r.h;
    platform::Form& window = s->Window();
    window.SetBackColour(colour);
    window.SetBounds(r.x, r.y, r.w, r.h);
    window.Cls();
    window.Show();
    app().screen.Screens.push_back(s);
    return s;
  }

  SnapshotOverlay& Overlay() { return dynamic_cast<SnapshotOverlay&>(*app().draw.GestureWindow); }
  platform::Form& OverlayForm() { return *Overlay().Window(); }
  // The overlay's still at (x, y) as 0x00RRGGBB.
  uint32_t Still(int x, int y) { return OverlayForm().Picture().Pixel(x, y) & 0xFFFFFFu; }
  bool OnTop(const platform::Form& f) { return platform.Desktop().ZOrder().back().get() == &f; }

  // Every pump moves the clock on by `step` and, while the form shows,
  // records a frame whenever its visible part or its top changed, and
  // counts the changes of the visible part.
  void WatchFrames(platform::Form& tf, std::chrono::nanoseconds step) {
    const platform::FormHandle h = tf.Handle();
    if (watch) platform.Loop().RemoveSource(watch);
    watch = platform.Loop().AddSource([this, h, step] {
      platform.Clock().Advance(step);
      ++pumps;
      const platform::Form* f = platform.Desktop().Get(h);
      if (!f || !f->Visible()) return;
      const Frame frame{f->Clip() ? f->Clip()->Bounds() : Rect{0, 0, f->Width(), f->Height()}, f->Top()};
      if (frames.empty() || frames.back().visible != frame.visible) ++regions;
      if (frames.empty() || frames.back() != frame) frames.push_back(frame);
    });
  }
  // A shown 800 x 480 form at (0, 40), below the display's top.
  platform::Form& Target() {
    platform::Form& f = platform.MakeForm(Rect{0, 40, 800, 480}, kOtherColour, "frmSkin");
    f.SetTopMost(true);
    return f;
  }
  double Seconds(platform::SteadyTime from) { return std::chrono::duration<double>(platform.Clock().Now() - from).count(); }

  ScreenHandle menu;
  std::vector<Frame> frames;
  int regions = 0;
  int pumps = 0;
  platform::EventLoop::SourceId watch = 0;
};

// ---- HideEx ----

TEST_F(OverlayTest, EachWipeShowsItsFirstTwoFramesAndEndsHiddenWithRegionAndTopBack) {
  struct Case {
    int16_t effect;
    Frame first;   // at the start
    Frame second;  // 16 ms later, at a transition time of 0.2 s
  };
  const Case cases[] = {
      {1, {{0, 0, 800, 475}, 40}, {{0, 0, 800, 435}, 40}},    // 500 px/s / 0.2: 40 px per 16 ms
      {2, {{0, 5, 800, 475}, 40}, {{0, 45, 800, 435}, 40}},
      {3, {{0, 0, 800, 480}, 40}, {{0, 0, 728, 480}, 40}},    // 900 / 0.2: 72 px
      {4, {{5, 0, 795, 480}, 40}, {{77, 0, 723, 480}, 40}},
      {5, {{0, 0, 800, 480}, 40}, {{0, 40, 800, 400}, 40}},
      {6, {{0, 0, 800, 480}, 40}, {{72, 0, 656, 480}, 40}},
      {7, {{0, 0, 800, 480}, 40}, {{64, 38, 672, 404}, 40}},  // 8 percent: 38.4 and 441.6 round
      // 56 px; slide up moves the window after each frame's pump
      {8, {{0, 5, 800, 475}, 40}, {{0, 61, 800, 419}, 35}},
      {9, {{0, 0, 800, 475}, 45}, {{0, 0, 800, 419}, 101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    platform::Form& tf = Target();
    frames.clear();
    WatchFrames(tf, 16ms);
    Overlay().HideEx(tf, c.effect, 0.2);
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[0], c.first);
    EXPECT_EQ(frames[1], c.second);
    EXPECT_FALSE(tf.Visible());
    EXPECT_FALSE(tf.Clip().has_value()) << "shown again, the whole form shows";
    EXPECT_EQ(tf.Top(), 40);
    platform.Desktop().Unload(tf.Handle());
  }
}

TEST_F(OverlayTest, OutsideZeroToTenTheFormHidesAtOnceWithItsRegionUntouched) {
  for (int16_t effect : {-1, -5, 11, 32767}) {
    platform::Form& tf = Target();
    tf.SetClip(platform::Region::FromRects(800, 480, {Rect{0, 0, 400, 480}}));
    WatchFrames(tf, 16ms);
    const auto began = platform.Clock().Now();
    Overlay().HideEx(tf, effect, 0.2);
    EXPECT_FALSE(tf.Visible()) << effect;
    ASSERT_TRUE(tf.Clip().has_value()) << effect;
    EXPECT_EQ(tf.Clip()->Bounds(), (Rect{0, 0, 400, 480})) << effect;
    EXPECT_LE(Seconds(began), 0.016 * 2) << effect << ": one pump, no frames";
    platform.Desktop().Unload(tf.Handle());
  }
}

TEST_F(OverlayTest, TenRunsTheEffectTheGeneratorPicksAndAlwaysEndsHidden) {
  platform::Form& tf = Target();
  WatchFrames(tf, 16ms);
  Overlay().RandomEffect = [] { return int16_t{3}; };
  Overlay().HideEx(tf, 10, 0.2);
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[1].visible, (Rect{0, 0, 728, 480})) << "effect 3's second frame";
  EXPECT_FALSE(tf.Visible());

  // The program's own generator: whatever it picks ends hidden and whole.
  Overlay().RandomEffect = SnapshotOverlay().RandomEffect;
  for (int run = 0; run < 20; ++run) {
    tf.Show();
    Overlay().HideEx(tf, 10, 0.2);
    EXPECT_FALSE(tf.Visible()) << run;
    EXPECT_FALSE(tf.Clip().has_value()) << run;
    EXPECT_EQ(tf.Top(), 40) << run;
  }
}

// Frames far faster than a unit of movement, and a transition time of 0:
// every wipe still ends, in no more frames than its distance plus one, and
// in the time a transition time of 0.2 gives it.
TEST_F(OverlayTest, TinyFramesAndTimeZeroEndWithinDistancePlusOneFrames) {
  struct Case {
    int16_t effect;
    int distance;    // units from start to end on 800 x 480
    double seconds;  // distance x 0.2 / speed
  };
  const Case cases[] = {{1, 475, 0.19}, {2, 475, 0.19}, {3, 800, 0.178}, {4, 795, 0.177}, {5, 240, 0.096},
                        {6, 400, 0.089}, {7, 50, 0.1},   {8, 475, 0.136}, {9, 475, 0.136}};
  for (const Case& c : cases) {
    for (double ts : {0.0, -1.0}) {
      SCOPED_TRACE(testing::Message() << "effect " << c.effect << " TS " << ts);
      platform::Form& tf = Target();
      frames.clear();
      regions = 0;
      WatchFrames(tf, 50us);
      const auto began = platform.Clock().Now();
      Overlay().HideEx(tf, c.effect, ts);
      EXPECT_FALSE(tf.Visible());
      EXPECT_LE(regions, c.distance + 1);
      EXPECT_NEAR(Seconds(began), c.seconds, 0.012);
      platform.Desktop().Unload(tf.Handle());
    }
  }
}

TEST_F(OverlayTest, FramesSlowerThanTheWholeTransitionStillMoveAndEnd) {
  platform::Form& tf = Target();
  WatchFrames(tf, 1s);
  Overlay().HideEx(tf, 3, 0.2);
  EXPECT_FALSE(tf.Visible());
  EXPECT_EQ(frames.size(), 1u) << "the first frame already took longer than the wipe";

  // A transition time so long that time alone would barely move it: each
  // frame moves one unit, and it ends.
  tf.Show();
  frames.clear();
  Overlay().HideEx(tf, 7, 1e12);
  EXPECT_FALSE(tf.Visible());
  EXPECT_EQ(frames.size(), 50u);
}

TEST_F(OverlayTest, ATransitionStartedJustBeforeMidnightEnds) {
  platform.Clock().SetLocal({.year = 2024, .month = 3, .day = 15, .hour = 23, .minute = 59, .second = 59,
                             .millisecond = 900});
  platform::Form& tf = Target();
  WatchFrames(tf, 16ms);
  const auto began = platform.Clock().Now();
  Overlay().HideEx(tf, 7, 0.2);
  EXPECT_FALSE(tf.Visible());
  EXPECT_NEAR(Seconds(began), 0.1, 0.032) << "no longer across midnight than at noon (within two frames)";
}

TEST_F(OverlayTest, AFormUnloadedDuringTheTransitionEndsIt) {
  platform::Form& tf = Target();
  const platform::FormHandle h = tf.Handle();
  platform.Loop().AddSource([&] {
    platform.Clock().Advance(16ms);
    if (++pumps == 3) platform.Desktop().Unload(h);
  });
  Overlay().HideEx(tf, 1, 0.2);
  EXPECT_EQ(platform.Desktop().Get(h), nullptr);
  EXPECT_LE(pumps, 4);
}

TEST_F(OverlayTest, EffectZeroFadesTheMainMenusAreaAndHidesTheFormAtOnce) {
  menu->Window().SetBounds(0, 0, 640, 400);
  menu->W = 640;
  menu->H = 400;
  platform::Form& tf = Target();
  Overlay().HideEx(tf, 0, 0.2);
  EXPECT_FALSE(tf.Visible());
  std::vector<const platform::Form*> fades;
  for (const auto& f : platform.Desktop().ZOrder())
    if (f->ClassName() == "frmFadeRect") fades.push_back(f.get());
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_TRUE(fades[0]->Visible());
  EXPECT_EQ(fades[0]->Bounds(), (Rect{0, 0, 640, 400}));
  EXPECT_EQ(fades[0]->Picture().Pixel(100, 100) & 0xFFFFFFu, 0x0000C0u) << "the form as it showed, fading";
  ASSERT_NE(Overlay().FadeWindow, nullptr);
  platform.Loop().RunFor(1s);
  EXPECT_EQ(Overlay().FadeWindow->Window(), nullptr) << "the fade unloads itself";
}

// ---- CopyCat ----

TEST_F(OverlayTest, CopyCatShowsTheComposedAreaOnTopAndKeepsAStillThatIsUp) {
  platform::Form& dialog = platform.MakeForm(Rect{100, 100, 50, 50}, kOtherColour, "TestForm");
  dialog.SetOpacity(128);  // a layered form is in the still
  const uint32_t composed = platform.FrameRgb(120, 120);
  app().command.Hooks.CopyCat();
  ASSERT_TRUE(Overlay().Visible());
  EXPECT_EQ(OverlayForm().Bounds(), (Rect{0, 0, 800, 480}));
  EXPECT_TRUE(OverlayForm().TopMost());
  EXPECT_TRUE(OnTop(OverlayForm()));
  EXPECT_EQ(Still(120, 120), composed);
  EXPECT_EQ(Still(500, 300), 0xC00000u);
  EXPECT_EQ(platform.FrameRgb(500, 300), 0xC00000u);

  // Up already: what it shows serves, nothing is copied again.
  menu->Window().SetBackColour(0x00FF00);
  menu->Window().Cls();
  app().command.Hooks.CopyCat();
  EXPECT_EQ(Still(500, 300), 0xC00000u);

  app().command.Hooks.HideEx(3, 0.2);
  EXPECT_FALSE(Overlay().Visible());
  EXPECT_EQ(platform.FrameRgb(500, 300), 0x00FF00u) << "the screen beneath shows";

  // A still left up (no effect to end it) is taken off by the step after
  // the screen change.
  app().command.Hooks.CopyCat();
  ASSERT_TRUE(app().draw.GestureWindow->Visible());
  HideSnapshot();
  EXPECT_FALSE(app().draw.GestureWindow->Visible());
  EXPECT_EQ(platform.FrameRgb(500, 300), 0x00FF00u);
}

TEST_F(OverlayTest, WithTheDimmerOnTheStillIsTheFirstVisibleScreensOwnPictureUnderTheDimmer) {
  AddScreen("list.skin", Rect{200, 100, 200, 100}, kOtherColour);  // a menu over the main menu
  app().skin.dimmerlevel = 40;
  SetDimmerLevel(40, false);
  ASSERT_NE(platform.FrameRgb(500, 300), 0xC00000u) << "the display is darkened";
  app().command.Hooks.CopyCat();
  EXPECT_EQ(Still(500, 300), 0xC00000u) << "not darkened";
  EXPECT_EQ(Still(250, 150), 0xC00000u) << "the menu over it is not in it";
  platform::Form* dimmer = app().draw.Dimmer.LoadedWindow();
  ASSERT_NE(dimmer, nullptr);
  EXPECT_TRUE(OnTop(*dimmer)) << "the dimmer stays above the overlay";
  EXPECT_TRUE(Overlay().Visible());
}

TEST_F(OverlayTest, WithTheDimmerOnAndNoScreenVisibleTheStillIsTheWholeDisplay) {
  platform.MakeForm(Rect{0, 0, 800, 480}, 0x00FF00, "TestForm");
  menu->Window().Hide();
  app().skin.dimmerlevel = 40;
  const uint32_t composed = platform.FrameRgb(400, 240);
  app().command.Hooks.CopyCat();
  EXPECT_EQ(Still(400, 240), composed);
  EXPECT_EQ(composed, 0x00FF00u);
}

TEST_F(OverlayTest, TheOverlayFollowsTheMainMenuAfterItWasRebuiltElsewhere) {
  app().command.Hooks.CopyCat();
  Overlay().Hide();
  menu->Window().SetBounds(50, 20, 600, 400);
  menu->PosX = 50;
  menu->PosY = 20;
  menu->W = 600;
  menu->H = 400;
  app().command.Hooks.CopyCat();
  EXPECT_EQ(OverlayForm().Bounds(), (Rect{50, 20, 600, 400}));
  EXPECT_EQ(Still(0, 0), 0xC00000u) << "the menu's corner at the overlay's";
}

}  // namespace
}  // namespace dw::snapshot_overlay
