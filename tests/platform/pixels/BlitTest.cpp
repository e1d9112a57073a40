/*
 * Checks copying, raster operations, stretching, blending and colour-key masks on small in-memory
 * surfaces. Results are compared either with values worked out by hand or with a second route to
 * the same picture, such as a copy from a separate surface, an unclipped stretch or the general
 * resampling pass. The tests share only the colour constants and the Numbered helper, so they can
 * run in any order. Where pixels are random the seed is fixed, and a failure repeats with the same
 * picture.
 */
#include "platform/pixels/Blit.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/pixels/Blend.h"
#include "platform/pixels/ColourMask.h"
#include "platform/pixels/PixelMath.h"
#include "platform/pixels/Resample.h"

namespace dw::platform {
namespace {

// Pixels are set with this opaque form, while the functions under test are given kKeyRgb and
// compare without the alpha byte.
constexpr uint32_t kKey = 0xFFFF00FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Every pixel distinct: 0xFF000000 | (y << 8) | x.
Surface Numbered(int w, int h) {
  // The column goes in the blue byte and the row in the green, so pixel (3, 2) is 0xFF000203. Both
  // sizes must stay at 256 or below for the pixels to remain distinct.
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y << 8 | x));
  return s;
}

TEST(BlitTest, CopyClipsAgainstBothSurfaces) {
  const Surface src = Numbered(4, 4);
  Surface dst(4, 4);
  // Source column 1 lands on column -1 and is dropped, so destination column 0 takes source column
  // 2. Rows 2 and 3 take source rows 0 and 1, and the other two fall below the surface.
  Copy(dst, -1, 2, src, {1, 0, 4, 4});  // source reaches past its right edge, destination past two edges
  EXPECT_EQ(dst.Pixel(0, 2), src.Pixel(2, 0));
  EXPECT_EQ(dst.Pixel(1, 3), src.Pixel(3, 1));
  EXPECT_EQ(dst.Pixel(2, 2), 0u);  // source column 4 does not exist
  EXPECT_EQ(dst.Pixel(0, 1), 0u);
}

TEST(BlitTest, OverlappingCopyWithinOneSurfaceMatchesACopyFromElsewhere) {
  struct Case {
    Rect from;
    int toX, toY;
  };
  // The moves go down and right, up and left, then right and left within the same rows. In the
  // last two a row overlaps itself, so copying in the wrong direction would read pixels already
  // overwritten. Both also reach past the right edge: columns 1 to 6 moved to 3 end at column 8.
  for (const Case& c : {Case{{0, 0, 5, 5}, 2, 3}, Case{{2, 3, 5, 5}, 0, 0}, Case{{1, 1, 6, 2}, 3, 1},
                        Case{{3, 1, 6, 2}, 0, 1}}) {
    Surface s = Numbered(8, 8);
    // Copy reads from this untouched surface, so the expected result can't suffer from the
    // overlap.
    const Surface original = s;
    Surface expected = s;
    Copy(expected, c.toX, c.toY, original, c.from);
    CopyWithin(s, c.from, c.toX, c.toY);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(s.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
  }
}

TEST(BlitTest, RasterOperationsCombineAllFourBytes) {
  struct Case {
    uint32_t rop;
    uint32_t expected;
  };
  // These bit patterns give a different result for each of the eight operations, for example
  // 0xF000F000 for AND and 0xFFF0FFF0 for OR, so no two can be swapped unnoticed. Alpha is
  // combined like the colour bytes.
  const uint32_t d0 = 0xF0F0F0F0u, s0 = 0xFF00FF00u;
  for (const Case& c : {Case{kSrcCopy, s0}, Case{kSrcAnd, d0 & s0}, Case{kSrcPaint, d0 | s0},
                        Case{kSrcInvert, d0 ^ s0}, Case{kNotSrcCopy, ~s0}, Case{kDstInvert, ~d0},
                        Case{kBlackness, 0u}, Case{kWhiteness, 0xFFFFFFFFu}}) {
    Surface dst(2, 1, d0);
    const Surface src(2, 1, s0);
    // Placed at column 1, the two-pixel source has its second pixel clipped, and column 0 must
    // keep its old value.
    EXPECT_TRUE(RasterBlit(dst, 1, 0, src, {0, 0, 2, 1}, c.rop));
    EXPECT_EQ(dst.Pixel(0, 0), d0);
    EXPECT_EQ(dst.Pixel(1, 0), c.expected) << std::hex << c.rop;
  }
  Surface dst(1, 1, d0);
  // An operation code that is not supported must be reported as false and leave the destination as
  // it was.
  EXPECT_FALSE(RasterBlit(dst, 0, 0, Surface(1, 1), {0, 0, 1, 1}, 0x12345678u));
  EXPECT_EQ(dst.Pixel(0, 0), d0);
}

TEST(BlitTest, NearestStretchRepeatsAndDropsWholePixels) {
  const Surface src = Numbered(3, 2);
  Surface big(6, 4);
  Stretch(big, big.Bounds(), src, src.Bounds(), StretchMode::Nearest);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(big.Pixel(x, y), src.Pixel(x / 2, y / 2));
  Surface small(3, 2);
  // Each 2 by 2 block of the enlarged picture holds one colour, so whichever of its pixels is
  // picked, shrinking gives the source back.
  Stretch(small, small.Bounds(), big, big.Bounds(), StretchMode::Nearest);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) ASSERT_EQ(small.Pixel(x, y), src.Pixel(x, y));
}

TEST(BlitTest, SmoothStretchAveragesWhenShrinkingAndBlendsWhenEnlarging) {
  Surface src(4, 1);
  for (int x = 0; x < 4; ++x) src.SetPixel(x, 0, x % 2 ? 0xFF000000u : 0xFFFFFFFFu);
  Surface half(2, 1);
  Stretch(half, half.Bounds(), src, src.Bounds(), StretchMode::Smooth);
  EXPECT_EQ(half.Pixel(0, 0), 0xFF808080u);  // (255 + 0) / 2, rounded
  EXPECT_EQ(half.Pixel(1, 0), 0xFF808080u);

  Surface ramp(2, 1);
  ramp.SetPixel(0, 0, 0xFF000000u);
  ramp.SetPixel(1, 0, 0xFF0000FFu);
  Surface wide(8, 1);
  Stretch(wide, wide.Bounds(), ramp, ramp.Bounds(), StretchMode::Smooth);
  EXPECT_EQ(wide.Pixel(0, 0), 0xFF000000u);  // the edges hold their pixel
  EXPECT_EQ(wide.Pixel(7, 0), 0xFF0000FFu);
  // Only the ends are fixed exactly. Between them the values must never fall, and column 3 must be
  // a true mixture, which a nearest-pixel stretch would not give.
  for (int x = 1; x < 8; ++x) EXPECT_GE(wide.Pixel(x, 0) & 0xFF, wide.Pixel(x - 1, 0) & 0xFF);
  EXPECT_GT(wide.Pixel(3, 0) & 0xFF, 0u);
  EXPECT_LT(wide.Pixel(3, 0) & 0xFF, 255u);
}

TEST(BlitTest, EnlargementsTakeTheShortPathToTheSamePixels) {
  // Random pictures and rectangles, partly outside both surfaces, through
  // the paired-tap horizontal pass and the general one: byte for byte equal.
  std::mt19937 rng(7);
  auto keep = [](uint32_t p) { return p; };
  auto over = [](uint32_t& d, uint32_t s) { d = Over(s, d); };
  int paired = 0;
  for (int k = 0; k < 300; ++k) {
    const int sw = 1 + static_cast<int>(rng() % 40), sh = 1 + static_cast<int>(rng() % 40);
    Surface src(sw, sh);
    // The pixels are premultiplied because the writer below combines them with Over, which expects
    // that form.
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) src.Row(y)[x] = Premultiply(static_cast<uint32_t>(rng()));
    // The destination starts between -20 and 19 and is up to 120 wide and high, so it can pass any
    // edge of the 100 by 100 surfaces.
    const Rect to{static_cast<int>(rng() % 40) - 20, static_cast<int>(rng() % 40) - 20,
                  1 + static_cast<int>(rng() % 120), 1 + static_cast<int>(rng() % 120)};
    // The source rectangle starts inside the picture but may run out of it: from column 39 of 40,
    // a width of 40 reaches to 79.
    const Rect from{static_cast<int>(rng() % static_cast<unsigned>(sw)), static_cast<int>(rng() % static_cast<unsigned>(sh)),
                    1 + static_cast<int>(rng() % static_cast<unsigned>(sw)), 1 + static_cast<int>(rng() % static_cast<unsigned>(sh))};
    Surface a(100, 100, 0xFF102030u), b(100, 100, 0xFF102030u);
    // The two calls differ only in the last argument, which allows or forbids the paired-tap pass;
    // the surfaces start out identical.
    Resample(a, to, src, from, Filter::Smooth, keep, over, true);
    Resample(b, to, src, from, Filter::Smooth, keep, over, false);
    // Cases that do not shrink in width are counted, so that the check after the loop proves the
    // short path had enough to do.
    if (to.w >= from.w) ++paired;
    ASSERT_TRUE(std::equal(a.Data(), a.Data() + 100 * 100, b.Data())) << "case " << k;
  }
  EXPECT_GT(paired, 100);  // enlargements were among the cases
}

TEST(BlitTest, StretchPartlyOutsideDrawsTheVisiblePartOfTheSameMapping) {
  const Surface src = Numbered(5, 3);
  for (StretchMode mode : {StretchMode::Nearest, StretchMode::Smooth}) {
    Surface whole(13, 7);
    Stretch(whole, whole.Bounds(), src, src.Bounds(), mode);
    Surface part(6, 4);
    // Pixel (0, 0) here must equal (4, 2) of the whole picture. The scale therefore has to come
    // from the full 13 by 7 rectangle; taking it from the clipped part would shift the samples.
    Stretch(part, {-4, -2, 13, 7}, src, src.Bounds(), mode);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x + 4, y + 2));
  }
}

TEST(ColourKeyBlitTest, EqualSizesCopyExceptKeyPixels) {
  Surface src = Numbered(4, 3);
  src.SetPixel(1, 1, kKey);
  src.SetPixel(2, 0, 0x00FF00FFu);  // the key is compared without alpha
  Surface dst(4, 3, kWhite);
  // Smooth is asked for, but at equal sizes the pixels must come through exactly, with no
  // filtering.
  ColourKeyBlit(dst, dst.Bounds(), src, src.Bounds(), kKeyRgb, StretchMode::Smooth);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool keyed = (x == 1 && y == 1) || (x == 2 && y == 0);
      EXPECT_EQ(dst.Pixel(x, y), keyed ? kWhite : src.Pixel(x, y));
    }
}

TEST(ColourKeyBlitTest, SmoothStretchOfRedAndKeyOverWhiteHasNoMagentaTint) {
  // The first and last rows stay all key, and the three between alternate red and key, so that
  // filtering meets the key on every side of a red pixel.
  Surface src(5, 5, kKey);
  for (int y = 1; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      if ((x + y) % 2 == 0) src.SetPixel(x, y, kRed);
  Surface dst(23, 17, kWhite);
  ColourKeyBlit(dst, {1, 1, 21, 15}, src, src.Bounds(), kKeyRgb, StretchMode::Smooth);
  bool blended = false, white = false;
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) {
      const uint32_t p = dst.Pixel(x, y);
      // Mixing red into white lowers green and blue equally. The key has blue 255 and green 0, so
      // any share of it in the mixture would lift blue above green.
      ASSERT_EQ(p & 0xFF, (p >> 8) & 0xFF) << x << "," << y;  // blue equals green
      ASSERT_EQ(p >> 24, 0xFFu);
      blended |= (p & 0xFF) > 0 && (p & 0xFF) < 255;
      white |= p == kWhite;
    }
  // Without these two checks, a blit that drew nothing, or one with hard edges only, would also
  // pass the loop.
  EXPECT_TRUE(blended);
  EXPECT_TRUE(white);  // the key rows leave the destination
}

TEST(ColourKeyBlitTest, NearestStretchSkipsKeyPixels) {
  Surface src(2, 1, kRed);
  src.SetPixel(1, 0, kKey);
  Surface dst(4, 2, kWhite);
  ColourKeyBlit(dst, dst.Bounds(), src, src.Bounds(), kKeyRgb, StretchMode::Nearest);
  EXPECT_EQ(dst.Pixel(1, 1), kRed);
  EXPECT_EQ(dst.Pixel(2, 0), kWhite);
  EXPECT_EQ(dst.Pixel(3, 1), kWhite);
}

TEST(BlendTest, PixelArithmetic) {
  EXPECT_EQ(Premultiply(0x80FFFFFFu), 0x80808080u);
  EXPECT_EQ(Premultiply(0x00FF00FFu), 0u);
  EXPECT_EQ(Unpremultiply(0x80808080u), 0x80FFFFFFu);
  // The source alpha of 128 leaves 127 of the destination: blue becomes 127 (0x7F), red stays 128
  // and alpha adds up to 128 + 127 = 255.
  EXPECT_EQ(Over(0x80800000u, 0xFF0000FFu), 0xFF80007Fu);
  EXPECT_EQ(Over(0xFFFF0000u, 0xFF00FF00u), 0xFFFF0000u);
  EXPECT_EQ(Over(0u, 0x12345678u), 0x12345678u);
  EXPECT_EQ(Over(0x10FFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFFu);  // not premultiplied: saturates, no carry
  // Scaling rounds to nearest: for a = 1, c = 127 gives 254 / 255 = 0, while c = 128 gives 255 /
  // 255 = 1.
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t c : {0u, 1u, 127u, 128u, 254u, 255u}) ASSERT_EQ(ScalePixel(c, a), (c * a + 127) / 255);
}

TEST(BlendTest, ConstantAlphaMixesWholePixels) {
  Surface dst(1, 1, 0xFF000000u);
  const Surface src(1, 1, 0x00FFFFFFu);  // its own alpha is not used
  // 51 of 255 is one fifth. The colours rise from 0 to 51 (0x33), and alpha is mixed like them,
  // from 255 towards the source's 0, to 204 (0xCC).
  BlendConstant(dst, 0, 0, src, src.Bounds(), 51);
  EXPECT_EQ(dst.Pixel(0, 0), 0xCC333333u);
}

TEST(BlendTest, PremultipliedSourceOverWithConstantAlpha) {
  Surface src(2, 1);
  src.SetPixel(0, 0, 0xFFFF0000u);  // opaque red
  src.SetPixel(1, 0, 0x80800000u);  // half red
  Surface dst(2, 1, kWhite);
  BlendPremultiplied(dst, {0, 0, 2, 1}, src, src.Bounds(), 255, StretchMode::Nearest);
  EXPECT_EQ(dst.Pixel(0, 0), kRed);
  // Half red keeps 127 of the white below, so green and blue are 0x7F and red is 128 + 127 = 255.
  EXPECT_EQ(dst.Pixel(1, 0), 0xFFFF7F7Fu);
  Surface faint(1, 1, kWhite);
  BlendPremultiplied(faint, {0, 0, 1, 1}, src, {0, 0, 1, 1}, 100, StretchMode::Nearest);
  EXPECT_EQ(faint.Pixel(0, 0), 0xFFFF9B9Bu);  // 255 - 100 left of green and blue
  Surface scaled(4, 2, kWhite);
  BlendPremultiplied(scaled, scaled.Bounds(), src, src.Bounds(), 255, StretchMode::Nearest);
  EXPECT_EQ(scaled.Pixel(1, 1), kRed);
  EXPECT_EQ(scaled.Pixel(3, 0), 0xFFFF7F7Fu);
}

TEST(BlendTest, FillReplacesAndBlendFillMixes) {
  Surface s(4, 4, kWhite);
  // The rectangle begins two columns off the surface, so only columns 0 and 1 of rows 1 and 2 are
  // cleared.
  FillRect(s, {-2, 1, 4, 2}, 0u);
  EXPECT_EQ(s.Pixel(1, 1), 0u);
  EXPECT_EQ(s.Pixel(2, 1), kWhite);
  EXPECT_EQ(s.Pixel(1, 3), kWhite);
  BlendFillRect(s, s.Bounds(), 0x80000000u);
  EXPECT_EQ(s.Pixel(3, 3), 0xFF7F7F7Fu);
  // This pixel was cleared by FillRect, so the half black lands on nothing and keeps its own
  // alpha.
  EXPECT_EQ(s.Pixel(0, 1), 0x80000000u);
}

TEST(ColourMaskTest, RectanglesCoverExactlyTheUnkeyedPixels) {
  std::mt19937 random(7);
  Surface s(23, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) s.SetPixel(x, y, random() % 3 ? kKey : kRed);
  FillRect(s, {4, 4, 10, 8}, kRed);  // a block that merges across rows
  const auto mask = MaskFromColourKey(s, s.Bounds(), kKeyRgb);
  ASSERT_TRUE(mask.has_value());
  // Counts how often each pixel is covered. Requiring exactly 1 on unkeyed pixels rules out
  // overlapping rectangles as well as gaps.
  std::vector<int> cover(23 * 17, 0);
  const auto rects = UnkeyedRectangles(*mask);
  for (const Rect& r : rects)
    for (int y = r.y; y < r.Bottom(); ++y)
      for (int x = r.x; x < r.Right(); ++x) ++cover[y * 23 + x];
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) ASSERT_EQ(cover[y * 23 + x], s.Pixel(x, y) == kKey ? 0 : 1) << x << "," << y;
  EXPECT_LT(rects.size(), 200u);
  const Region region = UnkeyedRegion(*mask);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) ASSERT_EQ(region.Contains(x, y), s.Pixel(x, y) != kKey);
  // A rectangle wholly outside the picture gives no mask at all.
  EXPECT_FALSE(MaskFromColourKey(s, {30, 30, 4, 4}, kKeyRgb).has_value());
}

// The runs cover exactly the key-colour pixels of the rectangle, whatever
// their alpha, in rows with keys anywhere (ends, middle, whole row) and in
// rows with none; the rectangle is clipped to the picture.
TEST(ColourMaskTest, KeyColourRunsCoverExactlyTheKeyedPixels) {
  std::mt19937 random(11);
  Surface s(37, 9, kRed);
  for (int x = 0; x < 37; ++x) s.SetPixel(x, 2, kKey);  // a whole row
  s.SetPixel(0, 4, kKey & 0x00FFFFFFu);                 // first pixel, clear
  s.SetPixel(36, 4, kKey);                              // last pixel
  // 0xFFFF00FE differs from the key by one step of blue, so a comparison that is not exact would
  // join these pixels to the runs.
  for (int x = 0; x < 37; ++x) s.SetPixel(x, 6, random() % 2 ? kKey : 0xFFFF00FEu);
  for (const Rect& area : {s.Bounds(), Rect{3, 1, 50, 6}}) {
    const auto runs = KeyColourRuns(s, area, kKeyRgb);
    ASSERT_TRUE(runs.has_value());
    // The second area is cut to 34 columns by 6 rows at (3, 1), and the cover is sized to that
    // clipped part.
    const Rect inside = area.Intersect(s.Bounds());
    std::vector<int> cover(static_cast<size_t>(inside.w * inside.h), 0);
    for (const Rect& r : *runs) {
      EXPECT_EQ(r.h, 1);
      // Runs are counted from the corner of the clipped area, not of the picture: the key at
      // column 36 is column 33 when the area starts at 3. The check below adds inside.x and
      // inside.y to get back to the picture.
      for (int x = r.x; x < r.Right(); ++x) ++cover[static_cast<size_t>(r.y * inside.w + x)];
    }
    for (int y = 0; y < inside.h; ++y)
      for (int x = 0; x < inside.w; ++x)
        ASSERT_EQ(cover[static_cast<size_t>(y * inside.w + x)], RgbOf(s.Pixel(inside.x + x, inside.y + y)) == kKeyRgb)
            << x << "," << y;
  }
  // An area without key pixels gives an empty list, while one outside the picture gives no list;
  // callers can tell the two apart.
  EXPECT_TRUE(KeyColourRuns(Surface(8, 8, kRed), {0, 0, 8, 8}, kKeyRgb)->empty());
  EXPECT_FALSE(KeyColourRuns(s, {40, 0, 4, 4}, kKeyRgb).has_value());
}

}  // namespace
}  // namespace dw::platform
