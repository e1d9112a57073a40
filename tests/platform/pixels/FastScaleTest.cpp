// The fast scaled draws against the plain computations they replace: the
// scaling engine's general loop for the smooth filter and for centre-sampled
// nearest draws, and pixman's nearest scaler for the stretches and blends it
// drew before. Every case must match byte for byte.
#include "platform/pixels/FastScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/pixels/Blend.h"
#include "platform/pixels/Blit.h"
#include "platform/pixels/PixelMath.h"
#include "platform/pixels/PixmanBlits.h"

namespace dw::platform {
namespace {

constexpr uint32_t kKeyRgb = 0x1E8CDC;

// Random premultiplied pixels, about one in eight the key colour (opaque or
// with a stray alpha byte, which the key ignores).
Surface Picture(int w, int h, uint32_t seed) {
  // mt19937 gives the same sequence with every standard library, while the distributions do not;
  // taking remainders of raw draws keeps each seed's picture reproducible.
  std::mt19937 rng(seed);
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.Row(y)[x] = rng() % 8 == 0 ? (kKeyRgb | (rng() % 2 ? 0xFF000000u : 0x40000000u)) : Premultiply(rng());
  return s;
}

// An opaque ground that differs from pixel to pixel, so a draw that lands one place off or spills
// past its rectangle shows. The product fits an int at 800x480: (799 * 7 + 479 * 13) * 0x010305 is
// about 784 million. Bits that carry into the top byte vanish under the forced 0xFF alpha.
Surface Ground(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Row(y)[x] = 0xFF000000u | static_cast<uint32_t>((x * 7 + y * 13) * 0x010305);
  return s;
}

// srcW x srcH and dstW x dstH are the sizes of whole surfaces; srcRect and dstRect are the parts
// drawn and may reach outside them. The name is more than a label: EnlargementsTakeTheTwoTapPath
// skips cases whose name contains "outside", "far" or "huge", so renaming a case can change what
// is tested.
struct Geometry {
  std::string name;
  int srcW, srcH;
  Rect srcRect, dstRect;
  int dstW, dstH;
};

// Odd sizes, one pixel up to the full screen, rectangles clipped by either
// surface and rectangles wholly outside.
const std::vector<Geometry> kGeometries = {
    {"1x1 to 800x480", 1, 1, {0, 0, 1, 1}, {0, 0, 800, 480}, 800, 480},
    {"400x240 to 800x480", 400, 240, {0, 0, 400, 240}, {0, 0, 800, 480}, 800, 480},
    {"799x479 to 800x480", 799, 479, {0, 0, 799, 479}, {0, 0, 800, 480}, 800, 480},
    {"3x5 to 7x11", 3, 5, {0, 0, 3, 5}, {2, 1, 7, 11}, 13, 17},
    {"2x2 to 3x3", 2, 2, {0, 0, 2, 2}, {0, 0, 3, 3}, 3, 3},
    {"odd part to odd place", 37, 23, {5, 3, 17, 11}, {9, 4, 101, 53}, 128, 64},
    {"wider only", 16, 9, {0, 0, 16, 9}, {0, 0, 61, 9}, 64, 16},
    {"taller only", 16, 9, {0, 0, 16, 9}, {0, 0, 16, 40}, 16, 48},
    {"clipped on every side", 40, 30, {0, 0, 40, 30}, {-17, -9, 130, 95}, 100, 70},
    {"source partly outside", 20, 20, {-6, 12, 19, 13}, {3, 2, 55, 47}, 64, 64},
    {"far right of the screen", 8, 8, {0, 0, 8, 8}, {5000, 10, 60, 40}, 800, 480},
    {"far above the screen", 8, 8, {0, 0, 8, 8}, {10, -90000, 60, 40}, 800, 480},
    {"source wholly outside", 8, 8, {50, 50, 8, 8}, {0, 0, 60, 40}, 64, 64},
    {"huge destination", 4, 4, {0, 0, 4, 4}, {-1000000, -20, 3000000, 90}, 64, 64},
    {"shrinking", 90, 60, {0, 0, 90, 60}, {1, 1, 31, 17}, 40, 20},
    {"shrinking across, enlarging down", 90, 6, {0, 0, 90, 6}, {0, 0, 31, 17}, 40, 20},
    {"800x480 to 1x1", 800, 480, {0, 0, 800, 480}, {0, 0, 1, 1}, 2, 2},
};

struct Ops {
  std::string name;
  ScaleOps ops;
};
// The last two values are the key colour and the constant alpha. The key is applied here as pixels
// are loaded, unlike the keyed nearest test at the end, which applies it at the store. The plain
// entries also meet key pixels with alpha 0x40, whose blue of 0xDC exceeds that alpha, so both
// loops must agree on such pixels as well.
const std::vector<Ops> kSmoothOps = {
    {"copy", {ScaleLoad::Plain, ScaleStore::Replace, 0, 255}},
    {"over", {ScaleLoad::Plain, ScaleStore::Over, 0, 255}},
    {"over at 100", {ScaleLoad::Plain, ScaleStore::Over, 0, 100}},
    {"keyed over", {ScaleLoad::KeyToTransparent, ScaleStore::Over, kKeyRgb, 255}},
};

::testing::AssertionResult SamePixels(const Surface& a, const Surface& b) {
  // Only a's size bounds the loops, so b must be at least as large; the callers pass surfaces of
  // equal size. The coordinates are written before std::hex and stay decimal.
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y))
        return ::testing::AssertionFailure() << "first difference at " << x << "," << y << std::hex << ": "
                                             << a.Pixel(x, y) << " vs " << b.Pixel(x, y);
  return ::testing::AssertionSuccess();
}

TEST(FastScaleTest, SmoothDrawsMatchTheGeneralLoop) {
  for (const Geometry& g : kGeometries) {
    const Surface src = Picture(g.srcW, g.srcH, 1);
    for (const Ops& o : kSmoothOps) {
      SCOPED_TRACE(g.name + ", " + o.name);
      // Both surfaces start as the same ground, copied before either draw, so a pixel that one
      // loop writes and the other leaves alone fails too.
      Surface fast = Ground(g.dstW, g.dstH), plain = fast;
      ScaleSmooth(fast, g.dstRect, src, g.srcRect, o.ops);
      ScaleGeneral(plain, g.dstRect, src, g.srcRect, Filter::Smooth, o.ops);
      EXPECT_TRUE(SamePixels(fast, plain));
    }
  }
}

TEST(FastScaleTest, RandomSmoothDrawsMatchTheGeneralLoop) {
  std::mt19937 rng(11);
  auto upTo = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int k = 0; k < 300; ++k) {
    const int sw = 1 + upTo(40), sh = 1 + upTo(40);
    const Surface src = Picture(sw, sh, static_cast<uint32_t>(k));
    // x runs from -2 to sw + 1 and the width from 1 to sw, so the part may hang over an edge or
    // miss the picture altogether. The braces fix the order of the draws from left to right, which
    // keeps the sequence of cases reproducible.
    const Rect from{upTo(sw + 4) - 2, upTo(sh + 4) - 2, 1 + upTo(sw), 1 + upTo(sh)};
    const Rect to{upTo(40) - 20, upTo(40) - 20, 1 + upTo(150), 1 + upTo(150)};
    const Ops& o = kSmoothOps[static_cast<size_t>(k) % kSmoothOps.size()];
    Surface fast = Ground(100, 100), plain = fast;
    ScaleSmooth(fast, to, src, from, o.ops);
    ScaleGeneral(plain, to, src, from, Filter::Smooth, o.ops);
    // Stops at the first mismatch. k gives the picture's seed and the operation, but the
    // rectangles come from the one generator running through all cases, so repeating case k means
    // drawing the earlier ones first.
    ASSERT_TRUE(SamePixels(fast, plain)) << "case " << k << ", " << o.name;
  }
}

TEST(FastScaleTest, EnlargementsTakeTheTwoTapPath) {
  // Guards the equality tests above against comparing the general loop with
  // itself: whole-picture enlargements have at most two neighbouring taps.
  for (const Geometry& g : kGeometries) {
    // Shrinking on either axis is left out, since it can need more than two taps; an equal length,
    // as in "wider only" with 9 rows to 9, stays in.
    if (g.dstRect.w < g.srcRect.w || g.dstRect.h < g.srcRect.h || g.name.find("outside") != std::string::npos ||
        g.name.find("far") != std::string::npos || g.name.find("huge") != std::string::npos)
      continue;
    SCOPED_TRACE(g.name);
    // The plan for an axis needs the full mapping and also the ranges that really exist. For
    // "clipped on every side", the x axis gets source 0 with length 40, available 0 to 40,
    // destination -17 with length 130, visible 0 to 100. Clipping dstRect itself instead would
    // change the scale.
    const Rect vis = g.dstRect.Intersect({0, 0, g.dstW, g.dstH});
    const Rect have = g.srcRect.Intersect({0, 0, g.srcW, g.srcH});
    EXPECT_TRUE(AxisPlans::Build(AxisMapping::Smooth, {g.srcRect.x, g.srcRect.w, have.x, have.Right(), g.dstRect.x,
                                                       g.dstRect.w, vis.x, vis.Right()})
                    ->usable);
    EXPECT_TRUE(AxisPlans::Build(AxisMapping::Smooth, {g.srcRect.y, g.srcRect.h, have.y, have.Bottom(), g.dstRect.y,
                                                       g.dstRect.h, vis.y, vis.Bottom()})
                    ->usable);
  }
}

TEST(FastScaleTest, NearestStretchesAndBlendsMatchPixman) {
  for (const Geometry& g : kGeometries) {
    const Surface src = Picture(g.srcW, g.srcH, 2);
    // The loop variable is an int so that -1 can stand beside real alphas; it is cast to uint8_t
    // only in the blending branch.
    for (int alpha : {-1, 255, 100}) {  // -1: a plain stretch
      SCOPED_TRACE(g.name + ", alpha " + std::to_string(alpha));
      Surface ours = Ground(g.dstW, g.dstH), theirs = ours;
      if (alpha < 0) {
        Stretch(ours, g.dstRect, src, g.srcRect, StretchMode::Nearest);
        PixmanScale(theirs, g.dstRect, src, g.srcRect, false, 255);
      } else {
        BlendPremultiplied(ours, g.dstRect, src, g.srcRect, static_cast<uint8_t>(alpha), StretchMode::Nearest);
        PixmanScale(theirs, g.dstRect, src, g.srcRect, true, static_cast<uint8_t>(alpha));
      }
      EXPECT_TRUE(SamePixels(ours, theirs));
    }
  }
}

TEST(FastScaleTest, RandomNearestStretchesMatchPixman) {
  std::mt19937 rng(5);
  auto upTo = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int drawn = 0;
  for (int k = 0; k < 400; ++k) {
    const int sw = 1 + upTo(300), sh = 1 + upTo(50);
    const Surface src = Picture(sw, sh, static_cast<uint32_t>(k));
    const Rect from{upTo(sw + 4) - 2, upTo(sh + 4) - 2, 1 + upTo(sw), 1 + upTo(sh)};
    const Rect to{upTo(40) - 20, upTo(40) - 20, 1 + upTo(700), 1 + upTo(120)};
    Surface ours = Ground(300, 100), theirs = ours;
    // Odd cases blend and even ones stretch, 200 of each. Blends here use alpha 255 only; the
    // fixed geometries above also cover 100.
    const bool blend = k % 2 == 1;
    if (blend) {
      BlendPremultiplied(ours, to, src, from, 255, StretchMode::Nearest);
      PixmanScale(theirs, to, src, from, true, 255);
    } else {
      Stretch(ours, to, src, from, StretchMode::Nearest);
      PixmanScale(theirs, to, src, from, false, 255);
    }
    ASSERT_TRUE(SamePixels(ours, theirs)) << "case " << k << (blend ? ", blend" : ", stretch");
    // Counts the cases that visibly changed the ground. Two draws that both do nothing compare
    // equal, so without the minimum below the test could pass while hardly drawing anything.
    if (!SamePixels(ours, Ground(300, 100))) ++drawn;
  }
  EXPECT_GT(drawn, 300);
}

TEST(FastScaleTest, FixedPointStepsServeScreenSizesAndLeaveHugeOnes) {
  struct Case {
    AxisSpan span;
    bool usable;
  };
  // Each span lists source start and length, available source range, destination start and length,
  // then visible range. The third case spreads 3 source pixels over 16000, starting at -1000, with
  // only 0 to 800 visible.
  const Case cases[] = {
      {{0, 400, 0, 400, 0, 800, 0, 800}, true},
      {{0, 1, 0, 1, 0, 800, 0, 800}, true},
      {{0, 3, 0, 3, -1000, 16000, 0, 800}, true},
      {{0, 4, 0, 4, -1000000, 3000000, 0, 64}, false},
      {{0, 20000, 0, 20000, 0, 10, 0, 10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span.dstLen);
    // The result is dereferenced for refused spans too: refusal is reported through usable, not by
    // a null plan.
    EXPECT_EQ(AxisPlans::Build(AxisMapping::NearestFixed16, c.span)->usable, c.usable);
  }
}

TEST(FastScaleTest, CentreSampledKeyedDrawsMatchTheGeneralLoop) {
  // Describes ColourKeyBlit in the general loop's terms: load pixels unchanged and skip the key
  // when storing. The reference is the centre-sampled loop, not pixman, which serves the plain
  // stretches and blends above.
  const ScaleOps keyed{ScaleLoad::Plain, ScaleStore::SkipKey, kKeyRgb, 255};
  for (const Geometry& g : kGeometries) {
    SCOPED_TRACE(g.name);
    const Surface src = Picture(g.srcW, g.srcH, 3);
    Surface fast = Ground(g.dstW, g.dstH), plain = fast;
    ColourKeyBlit(fast, g.dstRect, src, g.srcRect, kKeyRgb, StretchMode::Nearest);
    ScaleGeneral(plain, g.dstRect, src, g.srcRect, Filter::Nearest, keyed);
    EXPECT_TRUE(SamePixels(fast, plain));
  }
}

}  // namespace
}  // namespace dw::platform
