/*
 * Checks copying a rectangle between two drawing contexts while leaving out pixels of one key
 * colour. The fixture supplies a small numbered source and a larger white destination, so a pixel
 * that was not drawn stays white. Equal sizes must copy exactly, while unequal sizes stretch, with
 * the shell's fastmode deciding whether the context is switched to smooth stretching. The same
 * result is required when the copy goes through memory, and a separate mask function is checked
 * for which pixels it flags.
 */
#include "draw/ChromaBlt.h"

#include <gtest/gtest.h>

#include "platform/pixels/DeviceContext.h"
#include "shell/App.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

using platform::DeviceContext;
using platform::StretchMode;
using platform::Surface;

// Magenta reads the same with red in the high or the low byte, so the key value and the pixel
// below differ only by the alpha.
constexpr uint32_t kKeyColour = 0xFF00FF;
constexpr uint32_t kKey = 0xFFFF00FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Each test gets fresh contexts, so a stretch mode or pixel changed by one test does not reach the
// next.
class ChromaBltTest : public test::AppTest {
 protected:
  // Source: numbered pixels with a key pixel at (1, 1).
  ChromaBltTest() : src(4, 3, 0), dst(10, 8, kWhite) {
    // Green holds the row and blue the column, so every pixel is unique and, with red at 0, none
    // equals the key by accident.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) src.Target().SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y << 8 | x));
  }
  Surface& S() { return src.Target(); }
  Surface& D() { return dst.Target(); }
  DeviceContext src;
  DeviceContext dst;
};

TEST_F(ChromaBltTest, EqualSizesCopyPixelExactLeavingKeyPixels) {
  S().SetPixel(1, 1, kKey);
  EXPECT_TRUE(ChromaBlt(dst.Handle(), 2, 3, 4, 3, src.Handle(), 0, 0, 4, 3, kKeyColour));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 6;
      // Source pixel (1, 1) lands at (2 + 1, 3 + 1) = (3, 4), the one spot inside the rectangle
      // that must stay white.
      const bool keyed = x == 3 && y == 4;
      EXPECT_EQ(D().Pixel(x, y), inside && !keyed ? S().Pixel(x - 2, y - 3) : kWhite) << x << "," << y;
    }
  EXPECT_EQ(dst.GetStretchMode(), StretchMode::Nearest);  // no stretch: mode untouched
}

TEST_F(ChromaBltTest, AllKeySourceLeavesTheDestinationAndNoKeyCopiesOpaquely) {
  const Surface before = D();
  S().Fill(kKey);
  EXPECT_TRUE(ChromaBlt(dst.Handle(), 0, 0, 4, 3, src.Handle(), 0, 0, 4, 3, kKeyColour));
  // Repeats the all-key copy with a stretch, since a blended edge could draw something even where
  // the equal-size copy does not.
  EXPECT_TRUE(ChromaBlt(dst.Handle(), 0, 0, 9, 7, src.Handle(), 0, 0, 4, 3, kKeyColour));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(D().Pixel(x, y), before.Pixel(x, y));
  S().Fill(kRed);
  EXPECT_TRUE(ChromaBlt(dst.Handle(), 0, 0, 10, 8, src.Handle(), 0, 0, 4, 3, kKeyColour));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(D().Pixel(x, y), kRed);
}

TEST_F(ChromaBltTest, NothingToCopyFromAnswersFalseAndDrawsNothing) {
  const Surface before = D();
  // The failing calls cover an empty width, a negative height, no source handle and a destination
  // that no longer exists; all answer false before anything is drawn.
  EXPECT_FALSE(ChromaBlt(dst.Handle(), 0, 0, 4, 3, src.Handle(), 0, 0, 0, 3, kKeyColour));
  EXPECT_FALSE(ChromaBlt(dst.Handle(), 0, 0, 4, 3, src.Handle(), 0, 0, 4, -1, kKeyColour));
  EXPECT_FALSE(ChromaBlt(dst.Handle(), 0, 0, 4, 3, 0, 0, 0, 4, 3, kKeyColour));
  platform::Hdc gone = 0;
  {
    // The inner scope destroys this context, which leaves a nonzero handle that refers to nothing.
    DeviceContext temporary(2, 2, 0u);
    gone = temporary.Handle();
  }
  EXPECT_FALSE(ChromaBlt(gone, 0, 0, 4, 3, src.Handle(), 0, 0, 4, 3, kKeyColour));
  EXPECT_FALSE(ChromaBlt(dst.Handle(), 0, 0, 4, 3, src.Handle(), 0, 0, 0, 3, kKeyColour, true));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(D().Pixel(x, y), before.Pixel(x, y));
}

TEST_F(ChromaBltTest, ALargerDestinationStretchesAndKeepsTheSmoothModeSet) {
  app().shell.fastmode = 0;
  S().Fill(kRed);
  S().SetPixel(0, 0, kKey);
  EXPECT_TRUE(ChromaBlt(dst.Handle(), 0, 0, 8, 6, src.Handle(), 0, 0, 4, 3, kKeyColour));
  EXPECT_EQ(dst.GetStretchMode(), StretchMode::Smooth);
  // The stretch doubles both sides, so the far corner comes from the red source pixel (3, 2).
  EXPECT_EQ(D().Pixel(7, 5), kRed);
  EXPECT_EQ(D().Pixel(0, 0), kWhite);
  EXPECT_EQ(D().Pixel(9, 7), kWhite);  // outside the rectangle
  // fastmode 2 and above keep the context's own mode.
  DeviceContext plain(8, 6, kWhite);
  // A fresh context is used because the first call has already left the other one in smooth mode.
  app().shell.fastmode = 2;
  EXPECT_TRUE(ChromaBlt(plain.Handle(), 0, 0, 8, 6, src.Handle(), 0, 0, 4, 3, kKeyColour));
  EXPECT_EQ(plain.GetStretchMode(), StretchMode::Nearest);
  EXPECT_EQ(plain.Target().Pixel(0, 0), kWhite);
  EXPECT_EQ(plain.Target().Pixel(1, 1), kWhite);  // a whole key pixel, doubled
  // With nearest stretching, target columns 2 and 3 repeat source column 1, which is red, right up
  // to the key pixel's edge.
  EXPECT_EQ(plain.Target().Pixel(2, 1), kRed);
}

TEST_F(ChromaBltTest, SmoothStretchOfRedAndKeyOverWhiteShowsNoMagenta) {
  S().Fill(kKey);
  S().SetPixel(1, 1, kRed);
  S().SetPixel(2, 1, kRed);
  app().shell.fastmode = -1;
  EXPECT_TRUE(ChromaBlt(dst.Handle(), 0, 0, 10, 8, src.Handle(), 0, 0, 4, 3, kKeyColour));
  bool tinted = false;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const uint32_t p = D().Pixel(x, y);
      // Any mix of red and white has equal green and blue. If the magenta key were blended in,
      // blue would rise above green.
      ASSERT_EQ(p & 0xFF, (p >> 8) & 0xFF) << x << "," << y;
      tinted |= p != kWhite && p != kRed;
    }
  // Without at least one in-between pixel the loop would also pass for an unsmoothed copy, so this
  // shows that blending took place.
  EXPECT_TRUE(tinted);  // the edges are blended, with white only
}

TEST_F(ChromaBltTest, ViaMemoryGivesTheDirectResultWithoutTouchingTheStretchMode) {
  S().SetPixel(1, 1, kKey);
  DeviceContext direct(10, 8, kWhite);
  EXPECT_TRUE(ChromaBlt(direct.Handle(), 1, 1, 7, 5, src.Handle(), 0, 0, 4, 3, kKeyColour));
  // The last argument selects the route through memory. Both calls run under the same fastmode, so
  // the pixels can be compared one by one.
  EXPECT_TRUE(ChromaBlt(dst.Handle(), 1, 1, 7, 5, src.Handle(), 0, 0, 4, 3, kKeyColour, true));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(D().Pixel(x, y), direct.Target().Pixel(x, y));
  EXPECT_EQ(dst.GetStretchMode(), StretchMode::Nearest);
}

TEST_F(ChromaBltTest, CopyWithinOneContextReadsTheSourceBeforeWriting) {
  // The target starts one column right of the source and overlaps it. Copying left to right in
  // place would spread column 0 over the row; instead column 3 must receive the old column 2.
  EXPECT_TRUE(ChromaBlt(src.Handle(), 1, 0, 3, 3, src.Handle(), 0, 0, 3, 3, kKeyColour));
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(S().Pixel(0, y), 0xFF000000u | static_cast<uint32_t>(y << 8));
    for (int x = 1; x < 4; ++x) EXPECT_EQ(S().Pixel(x, y), 0xFF000000u | static_cast<uint32_t>(y << 8 | (x - 1)));
  }
}

TEST_F(ChromaBltTest, ColourMaskFlagsKeyPixelsAndWhatLiesOutside) {
  S().SetPixel(1, 1, kKey);
  const auto mask = CreateColorMask(src.Handle(), 1, 1, 4, 2, kKeyColour);
  ASSERT_TRUE(mask.has_value());
  EXPECT_EQ(mask->Width(), 4);
  // Mask coordinates start at the given corner, so (0, 0) is source pixel (1, 1), the key.
  EXPECT_TRUE(mask->Keyed(0, 0));
  EXPECT_FALSE(mask->Keyed(1, 0));
  EXPECT_TRUE(mask->Keyed(3, 0));  // column 4 is outside the source
  // An empty size or a missing context gives no mask at all, not an empty one.
  EXPECT_FALSE(CreateColorMask(src.Handle(), 0, 0, 0, 2, kKeyColour).has_value());
  EXPECT_FALSE(CreateColorMask(0, 0, 0, 2, 2, kKeyColour).has_value());
}

}  // namespace
}  // namespace dw
