// A change inside one rectangle of a form damages only that rectangle of the
// display, and the frame timer composes only what was damaged.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/forms/Compositor.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/pixels/PixelLoops.h"
#include "support/HeadlessPlatform.h"
#include "support/PaintCounter.h"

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

struct Presented {
  std::uint64_t pixels;
  int rows;
};

// Presents the changes and answers how many pixels were composed and how
// many rows went to the display.
Presented PresentChanges(HeadlessPlatform& p) {
  const std::uint64_t before = platform::Compositor::Stats().pixels;
  p.Runtime().GetPresenter().PresentChanges();
  return {platform::Compositor::Stats().pixels - before, p.Display().RowsLastPresented()};
}

TEST(Damage, ChangesAreComposedAsTheirOwnRectanglesAndOnlyTheirRowsPresented) {
  struct Case {
    const char* name;
    std::vector<platform::Rect> refreshed;  // form pixels
    std::uint64_t pixels;                   // composed
    int rows;                               // handed to the display
  };
  const Case cases[] = {
      {"one button", {{10, 10, 20, 20}}, 400, 20},
      {"two apart", {{10, 10, 20, 20}, {700, 400, 30, 30}}, 400 + 900, 420},
      {"overlapping, merged", {{0, 0, 20, 20}, {10, 10, 20, 20}}, 900, 30},
      {"nine apart become their box", {{0, 0, 1, 1}, {10, 0, 1, 1}, {20, 0, 1, 1}, {30, 0, 1, 1}, {40, 0, 1, 1},
                                       {50, 0, 1, 1}, {60, 0, 1, 1}, {70, 0, 1, 1}, {80, 0, 1, 1}}, 81, 1},
      {"cut to the display", {{790, 470, 50, 50}}, 100, 10},
  };
  HeadlessPlatform p;
  platform::Form& f = p.MakeForm(platform::Rect{0, 0, 800, 480}, 0x000000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.Runtime().GetPresenter().PresentNow();
    f.Picture().Fill(0xFFFFFFFFu);
    for (const platform::Rect& r : c.refreshed) f.Refresh(r);
    const Presented got = PresentChanges(p);
    EXPECT_EQ(got.pixels, c.pixels);
    EXPECT_EQ(got.rows, c.rows);
    for (const platform::Rect& r : c.refreshed) {
      EXPECT_EQ(p.Display().Frame().Pixel(r.x, r.y) & 0xFFFFFFu, 0xFFFFFFu);
    }
    f.Picture().Fill(0xFF000000u);
  }
}

TEST(Damage, OnlyControlsOverlappingTheDamagePaint) {
  HeadlessPlatform p;
  platform::Form& f = p.MakeForm(platform::Rect{0, 0, 800, 480}, 0x000000);
  auto& near = f.Add<PaintCounter>("near");
  near.SetBounds(0, 0, 50, 50);
  auto& far = f.Add<PaintCounter>("far");
  far.SetBounds(600, 300, 50, 50);
  p.Runtime().GetPresenter().PresentNow();
  EXPECT_EQ(near.paints, 1);
  EXPECT_EQ(far.paints, 1);
  f.Refresh(platform::Rect{40, 40, 20, 20});
  PresentChanges(p);
  EXPECT_EQ(near.paints, 2);
  EXPECT_EQ(far.paints, 1);
  EXPECT_EQ(p.Display().Frame().Pixel(45, 45) & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(p.Display().Frame().Pixel(55, 55) & 0xFFFFFFu, 0u);
}

// A control's own change (a label's caption, a move, a show, a hide, its
// place in the stack) damages where it was and where it is, never the whole
// display: a label written every heartbeat must not compose the screen anew.
TEST(Damage, AControlsChangeDamagesItsOwnPlacesOnly) {
  HeadlessPlatform p;
  platform::Form& f = p.MakeForm(platform::Rect{100, 50, 600, 400}, 0x000000);
  auto& label = f.Add<platform::Label>("lbl");
  label.SetBounds(10, 20, 100, 30);
  auto& other = f.Add<PaintCounter>("other");
  other.SetBounds(300, 300, 50, 50);
  struct Case {
    const char* name;
    std::function<void()> change;
    platform::Rect damaged;  // display pixels
  };
  const Case cases[] = {
      {"caption", [&] { label.SetCaption("101.1"); }, {110, 70, 100, 30}},
      {"colour", [&] { label.SetForeColour(0xFF); }, {110, 70, 100, 30}},
      {"hidden", [&] { label.SetVisible(false); }, {110, 70, 100, 30}},
      {"shown", [&] { label.SetVisible(true); }, {110, 70, 100, 30}},
      {"moved: old and new place", [&] { label.SetBounds(40, 20, 100, 30); }, {110, 70, 130, 30}},
      {"to the front", [&] { label.ZOrder(0); }, {140, 70, 100, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.Runtime().GetPresenter().PresentNow();
    const int otherPaints = other.paints;
    c.change();
    EXPECT_EQ(p.Desktop().Damaged(), c.damaged);
    PresentChanges(p);
    EXPECT_EQ(other.paints, otherPaints) << "a control away from the change is painted again";
  }
}

// A control that shows a blue picture of its own over its whole rectangle.
class Cover : public platform::Control {
 public:
  using Control::Control;
  void SetBounds(int x, int y, int w, int h) override {
    Control::SetBounds(x, y, w, h);
    pixels_ = platform::Surface(w, h, 0xFF0000FFu);
  }
  void Paint(platform::Surface& target) const override {
    ++paints;
    platform::FillRect(target, Bounds(), 0xFF0000FFu);
  }
  std::optional<platform::ConstSurfaceView> CoveringPixels() const override { return pixels_.View(); }
  mutable int paints = 0;

 private:
  platform::Surface pixels_;
};

TEST(Damage, WhatAnOpaqueFormOrControlCoversIsNotPaintedAgain) {
  HeadlessPlatform p;
  platform::Form& f = p.MakeForm(platform::Rect{0, 0, 800, 480}, 0x000000);
  auto& under = f.Add<PaintCounter>("under");
  under.SetBounds(0, 0, 50, 50);
  platform::Form& menu = p.MakeForm(platform::Rect{0, 0, 100, 100}, 0xFF0000);  // blue
  p.Runtime().GetPresenter().PresentNow();
  const int paints = under.paints;
  auto shown = [&](int x, int y) { return p.Display().Frame().Pixel(x, y) & 0xFFFFFFu; };

  // An opaque form over the damage hides the screen under it.
  menu.Refresh(platform::Rect{10, 10, 20, 20});
  PresentChanges(p);
  EXPECT_EQ(under.paints, paints);
  EXPECT_EQ(shown(15, 15), 0x0000FFu);
  // One with a key colour lets it show through, so it is painted.
  menu.SetColourKey(0xFF0000);
  p.Runtime().GetPresenter().PresentNow();
  menu.Refresh(platform::Rect{10, 10, 20, 20});
  PresentChanges(p);
  EXPECT_EQ(under.paints, paints + 2);
  EXPECT_EQ(shown(15, 15), 0x00FF00u);
  menu.Hide();

  // A control covering the damage with its own pixels: the controls under
  // it are not painted, nor is it; a control above it still is.
  auto& beneath = f.Add<PaintCounter>("beneath");
  beneath.SetBounds(210, 210, 20, 20);
  auto& cover = f.Add<Cover>("cover");
  cover.SetBounds(200, 200, 100, 100);
  auto& above = f.Add<PaintCounter>("above");
  above.SetBounds(280, 280, 40, 40);
  p.Runtime().GetPresenter().PresentNow();
  const int beneathPaints = beneath.paints, coverPaints = cover.paints, abovePaints = above.paints;
  f.Refresh(platform::Rect{205, 205, 30, 30});
  PresentChanges(p);
  EXPECT_EQ(beneath.paints, beneathPaints);
  EXPECT_EQ(cover.paints, coverPaints);
  EXPECT_EQ(shown(215, 215), 0x0000FFu);
  f.Refresh(platform::Rect{270, 270, 20, 20});
  PresentChanges(p);
  EXPECT_EQ(above.paints, abovePaints + 1);
  EXPECT_EQ(cover.paints, coverPaints + 1);
  EXPECT_EQ(shown(285, 285), 0x00FF00u);
  EXPECT_EQ(shown(275, 275), 0x0000FFu);
  // Damage reaching past the control paints what lies beside it.
  f.Refresh(platform::Rect{190, 190, 30, 30});
  PresentChanges(p);
  EXPECT_EQ(beneath.paints, beneathPaints + 1);
  EXPECT_EQ(shown(195, 195), 0u);
  EXPECT_EQ(shown(215, 215), 0x0000FFu);
}

TEST(Damage, AShownAndHiddenFormKeepsNoComposedCopyOfItself) {
  HeadlessPlatform p;
  p.Runtime().GetPresenter().PresentNow();  // the frame exists before
  platform::Form& f = p.Desktop().CreateForm("Screen");
  f.SetBounds(0, 0, 800, 480);
  auto& c = f.Add<PaintCounter>("label");
  c.SetBounds(10, 10, 100, 20);
  const std::size_t loaded = platform::DrawingMemoryInUse();
  f.Show();
  p.Runtime().GetPresenter().PresentNow();
  const platform::Surface& scratch = p.Desktop().Scratch(0, 0);
  const std::size_t shared = platform::SurfaceBytes(scratch.Width(), scratch.Height());
  // Shown and composed: the form costs only its picture; the scratch its
  // controls were painted in belongs to the desktop, one for every form.
  EXPECT_EQ(platform::DrawingMemoryInUse(), loaded + shared);
  EXPECT_LE(shared, platform::SurfaceBytes(800, 480));
  f.Hide();
  p.Runtime().GetPresenter().PresentNow();
  EXPECT_EQ(platform::DrawingMemoryInUse(), loaded + shared);
  // A second screen shown over it reuses the same scratch.
  platform::Form& g = p.Desktop().CreateForm("Screen");
  g.SetBounds(0, 0, 800, 480);
  g.Add<PaintCounter>("label").SetBounds(700, 400, 50, 50);
  const std::size_t both = platform::DrawingMemoryInUse();
  g.Show();
  f.Show();
  p.Runtime().GetPresenter().PresentNow();
  EXPECT_EQ(platform::DrawingMemoryInUse(), both);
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
