/*
 * Checks how the forms of a desktop are stacked into one frame, when a form counts as hidden by
 * those above it, and what a capture of an area contains. Each test builds a small headless
 * desktop of its own, changes forms through their setters and reads single pixels back. The tests
 * rely on a form made later lying above an earlier one unless topmost state says otherwise.
 * FrameRgb is asked again after a change, so its answer has to follow the current state.
 */
#include "platform/forms/Compositor.h"

#include <gtest/gtest.h>

#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/pixels/BlendRows.h"
#include "support/HeadlessPlatform.h"

namespace dw::platform {
namespace {

using test::HeadlessPlatform;

// Form colours hold red in the low byte, while FrameRgb answers 0xRRGGBB, so kRed is read back as
// 0xFF0000 and kBlue as 0x0000FF. White, black and the key read the same both ways.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000, kKey = 0xFF00FF;

// Black at 127 over white leaves 255 - 127 = 128 (0x80), and at 128 leaves 127 (0x7F). Either grey
// is accepted, so the exact rounding is not pinned here.
bool HalfGrey(uint32_t rgb) { return rgb == 0x7F7F7F || rgb == 0x808080; }

TEST(Compose, HalfOpaqueBlackOverWhiteGivesMidGrey) {
  HeadlessPlatform p(64, 64);
  p.MakeForm(Rect{0, 0, 64, 64}, kWhite);
  Form& over = p.MakeForm(Rect{16, 16, 32, 32}, kBlack);
  for (int alpha : {127, 128}) {
    over.SetOpacity(alpha);
    EXPECT_TRUE(HalfGrey(p.FrameRgb(20, 20))) << std::hex << p.FrameRgb(20, 20);
  }
  EXPECT_EQ(p.FrameRgb(5, 5), kWhite);
  over.SetOpacity(0);
  EXPECT_EQ(p.FrameRgb(20, 20), kWhite);
}

TEST(Compose, KeyColouredPixelsShowTheFormBelow) {
  HeadlessPlatform p(64, 64);
  p.MakeForm(Rect{0, 0, 64, 64}, kBlue);
  Form& keyed = p.MakeForm(Rect{0, 0, 64, 64}, kKey);
  // Only the left half is painted red; the right half keeps the key colour the form was made with.
  FillRect(keyed.Picture(), Rect{0, 0, 32, 64}, ArgbFromColour(kRed));
  keyed.SetColourKey(kKey);
  EXPECT_EQ(p.FrameRgb(10, 10), 0xFF0000u);  // red as 0xRRGGBB
  EXPECT_EQ(p.FrameRgb(50, 10), 0x0000FFu);  // blue from below
  keyed.ClearColourKey();
  EXPECT_EQ(p.FrameRgb(50, 10), 0xFF00FFu);
}

// A dimmer and a keyed fade over a screen, all of one size, are blended in
// one pass; a fade over part of the screen in two. Either way every pixel
// is the screen, dimmed, then faded over where the fade is not the key.
TEST(Compose, ADimmerAndAKeyedFadeOverAScreenBlendAsTwoPassesWould) {
  constexpr int kSize = 40;
  const Rect parts[] = {Rect{0, 0, kSize, kSize}, Rect{5, 3, 30, 20}};
  for (const Rect& fadeArea : parts) {
    SCOPED_TRACE(fadeArea.w == kSize ? "the fade covers the screen" : "the fade covers a part");
    HeadlessPlatform p(kSize, kSize);
    Form& screen = p.MakeForm(Rect{0, 0, kSize, kSize}, kWhite);
    Form& dimmer = p.MakeForm(Rect{0, 0, kSize, kSize}, kBlack);
    Form& fade = p.MakeForm(fadeArea, kKey);
    auto mixed = [](int x, int y, uint32_t k) {
      // The products wrap in 32 bits and spread the values over all colour bytes; the OR then
      // forces the top byte to 0xFF, so the pixels stay opaque.
      return 0xFF000000u | (static_cast<uint32_t>(x) * 6151u + static_cast<uint32_t>(y) * 433u) * k;
    };
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) screen.Picture().SetPixel(x, y, mixed(x, y, 2654435761u));
    // Pixels whose x + y is a multiple of 3 keep the key colour, so keyed and painted pixels
    // alternate closely within each row.
    for (int y = 0; y < fadeArea.h; ++y)
      for (int x = 0; x < fadeArea.w; ++x)
        if ((x + y) % 3) fade.Picture().SetPixel(x, y, mixed(x, y, 40503u));
    dimmer.SetOpacity(127);
    fade.SetOpacity(130);
    fade.SetColourKey(kKey);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // The expected value is built bottom up: black at 127 over the screen first, then the fade
        // at 130 over that result. Swapping the two would give other colours.
        uint32_t want = BlendConstantPixel(0xFF000000u, screen.Picture().Pixel(x, y), 127);
        if (fadeArea.Contains(x, y)) {
          // The fade's picture has its own origin: with the fade at 5,3 the display pixel 5,3 is
          // its pixel 0,0.
          const uint32_t f = fade.Picture().Pixel(x - fadeArea.x, y - fadeArea.y);
          if ((f & 0xFFFFFFu) != (ArgbFromColour(kKey) & 0xFFFFFFu)) want = BlendConstantPixel(f, want, 130);
        }
        ASSERT_EQ(p.FrameRgb(x, y), want & 0xFFFFFFu) << x << "," << y;
      }
    }
  }
}

TEST(Compose, TopMostFormStaysAboveANormalOneBroughtToTheFront) {
  HeadlessPlatform p(32, 32);
  Form& top = p.MakeForm(Rect{0, 0, 32, 32}, kRed);
  top.SetTopMost(true);
  Form& normal = p.MakeForm(Rect{0, 0, 32, 32}, kBlue);
  // Neither raising the normal form nor giving it the focus may lift it over the topmost one.
  normal.ZOrder();
  normal.SetFocus();
  EXPECT_EQ(p.FrameRgb(10, 10), 0xFF0000u);
  top.Hide();
  EXPECT_EQ(p.FrameRgb(10, 10), 0x0000FFu);
}

TEST(Compose, ClipRegionLimitsDrawing) {
  HeadlessPlatform p(40, 40);
  p.MakeForm(Rect{0, 0, 40, 40}, kBlue);
  Form& shaped = p.MakeForm(Rect{10, 10, 20, 20}, kRed);
  Region r = Region::FromRects(20, 20, {Rect{0, 0, 20, 20}});
  r.Subtract(Rect{0, 0, 10, 20});  // keep the right half only
  shaped.SetClip(r);
  // The region is in form pixels. With the form at 10,10, display 12,15 is form 2,5 in the removed
  // half, and display 25,15 is form 15,5 in the kept half.
  EXPECT_EQ(p.FrameRgb(12, 15), 0x0000FFu);
  EXPECT_EQ(p.FrameRgb(25, 15), 0xFF0000u);
}

TEST(Compose, ControlsAreDrawnOverTheFormPicture) {
  HeadlessPlatform p(40, 40);
  Form& f = p.MakeForm(Rect{0, 0, 40, 40}, kWhite);
  auto& box = f.Add<PictureBox>("Pic", 5);
  box.SetBackColour(kRed);
  box.SetBounds(0, 0, 10, 10);
  box.Cls();
  auto& label = f.Add<Label>("lblStd", 1);
  label.SetBounds(20, 0, 10, 10);
  label.SetBackColour(kBlue);
  auto& clear = f.Add<Label>("lblStd", 2);
  clear.SetBounds(0, 20, 10, 10);
  clear.SetTransparentBack(true);
  auto& dot = f.Add<Shape>("shpValid");
  dot.SetKind(ShapeKind::Circle);
  dot.SetFillSolid(true);
  dot.SetFillColour(0x00FF00);
  dot.SetBorderWidth(0);
  // The box is 20 x 10, so a circle that fits is at most 10 across, centred on 30,25; the corner
  // pixel 21,21 must stay white.
  dot.SetBounds(20, 20, 20, 10);
  EXPECT_EQ(p.FrameRgb(5, 5), 0xFF0000u);
  EXPECT_EQ(p.FrameRgb(25, 5), 0x0000FFu);
  EXPECT_EQ(p.FrameRgb(5, 25), 0xFFFFFFu);
  EXPECT_EQ(p.FrameRgb(30, 25), 0x00FF00u);  // circle centred in its box
  EXPECT_EQ(p.FrameRgb(21, 21), 0xFFFFFFu);  // outside the circle
  box.SetVisible(false);
  EXPECT_EQ(p.FrameRgb(5, 5), 0xFFFFFFu);
}

TEST(Covering, OnlyVisibleOpaqueFormsCover) {
  HeadlessPlatform p(100, 100);
  const FormHandle screen = p.MakeForm(Rect{0, 0, 100, 100}, kWhite).Handle();
  Form& over = p.MakeForm(Rect{0, 0, 100, 100}, kBlack);
  struct Case { const char* name; int opacity; bool clickThrough; bool keyed; bool visible; Rect at; bool covers; };
  const Case cases[] = {
      {"opaque exactly over it", 255, false, false, true, {0, 0, 100, 100}, true},
      {"dimmer: click-through at 128", 128, true, false, true, {0, 0, 100, 100}, false},
      {"translucent", 200, false, false, true, {0, 0, 100, 100}, false},
      {"colour keyed", 255, false, true, true, {0, 0, 100, 100}, false},
      {"hidden", 255, false, false, false, {0, 0, 100, 100}, false},
      {"one pixel short", 255, false, false, true, {0, 0, 100, 99}, false},
      {"larger", 255, false, false, true, {-10, -10, 200, 200}, true},
  };
  // One form is reused, so every property is set for each case and nothing carries over from the
  // one before.
  for (const Case& c : cases) {
    over.SetOpacity(c.opacity);
    over.SetClickThrough(c.clickThrough);
    c.keyed ? over.SetColourKey(kKey) : over.ClearColourKey();
    over.SetVisible(c.visible);
    over.SetBounds(c.at.x, c.at.y, c.at.w, c.at.h);
    EXPECT_EQ(p.Desktop().IsFullyCovered(screen), c.covers) << c.name;
  }
}

TEST(Covering, TwoFormsTogetherCoverAndARegionLeavesAGap) {
  HeadlessPlatform p(100, 100);
  const FormHandle screen = p.MakeForm(Rect{0, 0, 100, 100}, kWhite).Handle();
  p.MakeForm(Rect{0, 0, 100, 50}, kBlack);
  Form& lower = p.MakeForm(Rect{0, 50, 100, 50}, kBlack);
  EXPECT_TRUE(p.Desktop().IsFullyCovered(screen));
  Region holed = Region::FromRects(100, 50, {Rect{0, 0, 100, 50}});
  // The missing pixel is form 40,10, which is display 40,60; a single gap is enough to make the
  // screen below count as uncovered.
  holed.Subtract(Rect{40, 10, 1, 1});
  lower.SetClip(holed);
  EXPECT_FALSE(p.Desktop().IsFullyCovered(screen));
  EXPECT_FALSE(p.Desktop().IsFullyCovered(FormHandle{999}));
}

TEST(Capture, LeavesOutLayeredFormsWhenAsked) {
  HeadlessPlatform p(100, 100);
  p.MakeForm(Rect{0, 0, 100, 100}, kWhite);
  Form& dimmer = p.MakeForm(Rect{0, 0, 100, 100}, kBlack);
  dimmer.SetOpacity(127);
  dimmer.SetClickThrough(true);
  dimmer.SetTopMost(true);
  const Rect area{10, 10, 20, 20};
  // The last argument decides whether layered forms such as this dimmer are included: false shows
  // the plain white below, true the half grey.
  const Surface plain = Compositor::Capture(p.Desktop(), area, false);
  const Surface layered = Compositor::Capture(p.Desktop(), area, true);
  ASSERT_EQ(plain.Width(), 20);
  EXPECT_EQ(plain.Pixel(5, 5) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_TRUE(HalfGrey(layered.Pixel(5, 5) & 0xFFFFFFu));
  // Parts off the display show the background.
  p.Desktop().SetBackgroundColour(kRed);
  // The area runs to 109 on a display of 100, so its pixel 15,15 is display 105,105, where no form
  // can be.
  const Surface edge = Compositor::Capture(p.Desktop(), Rect{90, 90, 20, 20}, false);
  EXPECT_EQ(edge.Pixel(15, 15) & 0xFFFFFFu, 0xFF0000u);
  // A negative width yields an empty surface.
  EXPECT_TRUE(Compositor::Capture(p.Desktop(), Rect{0, 0, -5, 10}, true).Empty());
}

}  // namespace
}  // namespace dw::platform
