// Rectangle edges and blit clipping with numbers at the ends of the int
// range: nothing wraps around, and what is left to draw lies inside both
// surfaces.
#include <gtest/gtest.h>

#include <climits>

#include "platform/pixels/Blit.h"
#include "platform/pixels/PixelLoops.h"
#include "platform/pixels/Rect.h"

namespace dw::platform {
namespace {

TEST(RectEdges, HugeRectanglesKeepTheirEdgesInRange) {
  struct Case {
    const char* name;
    Rect a, b;
    Rect intersection;
  };
  // In "far right" the edge is 2147485000, past INT_MAX, and would turn negative if it wrapped.
  // INT_MIN + INT_MAX is -1, so a rectangle at the lowest place ends just left of the screen, yet
  // still shares the one column -2 with a rectangle that starts there.
  const Case cases[] = {
      {"far right", {2147483000, 0, 2000, 10}, {0, 0, 800, 480}, {}},
      {"largest size", {10, 10, INT_MAX, INT_MAX}, {0, 0, 800, 480}, {10, 10, 790, 470}},
      {"lowest place, largest size", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 800, 480}, {}},
      {"lowest place reaching the screen", {INT_MIN, 0, INT_MAX, 10}, {-2, 0, 800, 480}, {-2, 0, 1, 10}},
      {"both huge", {0, 0, INT_MAX, INT_MAX}, {100, 100, INT_MAX, INT_MAX}, {100, 100, INT_MAX - 100, INT_MAX - 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect i = c.a.Intersect(c.b);
    // An empty result is checked only for being empty; its position is not part of the contract.
    if (c.intersection.Empty()) {
      EXPECT_TRUE(i.Empty());
    } else {
      EXPECT_EQ(i, c.intersection);
    }
    EXPECT_GE(c.a.Right64(), c.a.x);
    // Right stops at INT_MAX where Right64 holds the true sum: 2147483000 + 2000 gives 2147483647
    // here.
    EXPECT_EQ(c.a.Right(), static_cast<int>(std::min<int64_t>(int64_t{c.a.x} + c.a.w, INT_MAX)));
  }
  EXPECT_TRUE((Rect{10, 10, INT_MAX, INT_MAX}).Contains(799, 479));
  EXPECT_FALSE((Rect{2147483000, 0, 2000, 10}).Contains(0, 0));
  // The start moves to 2147483742 in exact arithmetic, so Offset has to stop at INT_MAX too.
  EXPECT_EQ((Rect{INT_MAX - 5, 0, 10, 10}).Offset(100, 0).x, INT_MAX);
}

TEST(RectEdges, EveryBlitClipsToBothSurfacesWhateverTheNumbers) {
  struct Case {
    const char* name;
    int dx, dy;
    Rect from;
  };
  // In the last case, bringing the source's left edge from INT_MIN to 0 would shift dx to
  // 4294967295, which reads as -1 in 32 bits, right beside the target.
  const Case cases[] = {
      {"destination far right", 2147483000, 0, {0, 0, 2000, 10}},
      {"source of the largest size", 10, 10, {0, 0, INT_MAX, INT_MAX}},
      {"source at the lowest place", 0, 0, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {"destination at the lowest place", INT_MIN, INT_MIN, {0, 0, INT_MAX, INT_MAX}},
      {"source offset that wraps", INT_MAX, 0, {INT_MIN, 0, INT_MAX, 5}},
  };
  Surface src(16, 16, 0xFF112233u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface dst(32, 32, 0xFF000000u);
    // ClipBlit narrows these in place, so it gets copies; the draws below receive the original
    // numbers and must do their own clipping. With the source of the largest size, from shrinks to
    // 16x16 and covers 10 to 26 of the 32 target pixels.
    int dx = c.dx, dy = c.dy;
    Rect from = c.from;
    if (ClipBlit(dst.Bounds(), dx, dy, src.Bounds(), from)) {
      EXPECT_TRUE(src.Bounds().Contains(from));
      EXPECT_TRUE(dst.Bounds().Contains(Rect{dx, dy, from.w, from.h}));
    }
    // Every path that copies pixel for pixel or scales runs on the same
    // numbers without leaving either surface (the sanitizer build checks).
    Copy(dst, c.dx, c.dy, src, c.from);
    ColourKeyBlit(dst, Rect{c.dx, c.dy, c.from.w, c.from.h}, src, c.from, kKeyRgb, StretchMode::Nearest);
    RasterBlit(dst, c.dx, c.dy, src, c.from, kSrcInvert);
    for (StretchMode mode : {StretchMode::Nearest, StretchMode::Smooth}) {
      // First a huge source into a modest place, then a 3x3 source into a huge place, so each side
      // of the scale meets the extremes.
      Stretch(dst, Rect{c.dx, c.dy, 40, 40}, src, c.from, mode);
      Stretch(dst, Rect{c.dx, c.dy, c.from.w, c.from.h}, src, Rect{0, 0, 3, 3}, mode);
    }
    // CopyRect takes the source first, unlike the calls around it.
    CopyRect(src, c.from, dst, c.dx, c.dy);
    FillEllipse(dst, Rect{c.dx, c.dy, c.from.w, c.from.h}, 0xFFFFFFFFu);
    FrameEllipse(dst, Rect{c.dx, c.dy, c.from.w, c.from.h}, 3, 0xFFFFFFFFu);
    FrameRect(dst, Rect{c.dx, c.dy, c.from.w, c.from.h}, 3, 0xFFFFFFFFu);
  }
}

TEST(RectEdges, AWidthOfIntMaxDrawsWhatLiesOnTheTarget) {
  Surface src(4, 4, 0xFF00FF00u);
  Surface dst(8, 8, 0xFF000000u);
  // The request is cut to the 4x4 source and then to the target, leaving the 2x2 pixels from (6,
  // 6) to (7, 7).
  Copy(dst, 6, 6, src, Rect{0, 0, INT_MAX, INT_MAX});
  EXPECT_EQ(dst.Pixel(6, 6), 0xFF00FF00u);
  EXPECT_EQ(dst.Pixel(7, 7), 0xFF00FF00u);
  EXPECT_EQ(dst.Pixel(5, 5), 0xFF000000u);
  FillEllipse(dst, Rect{0, 0, INT_MAX, INT_MAX}, 0xFFFFFFFFu);
  EXPECT_EQ(dst.Pixel(0, 0), 0xFF000000u);  // the far-off ellipse's corner stays empty
}

}  // namespace
}  // namespace dw::platform
