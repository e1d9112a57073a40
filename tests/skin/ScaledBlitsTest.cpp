/*
 * Checks how pictures are copied between device contexts by DrawImagePart, which takes a design
 * rectangle with two scale factors, and by DrawBitmap, which takes a rectangle in pixels. The
 * tests set shell.fastmode, blit between small surfaces in memory and read single pixels back. The
 * mode decides the path: with -1 the drawing goes through the shared GdiWrapper, which must be
 * installed first and whose current target is recorded in GdiWrapperHandle, so one blit can affect
 * where the next one lands. The blit mode decides whether pixels are copied as they are, skipped
 * where they have the key colour, or not drawn.
 */
#include "skin/ScaledBlits.h"

#include <gtest/gtest.h>

#include <memory>

#include "draw/GdiWrapper.h"
#include "draw/MemoryBitmap.h"
#include "platform/pixels/DeviceContext.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

// Surface pixels are written as 0xAARRGGBB; Rgb() drops the alpha, so expected values in the tests
// have six digits.
constexpr uint32_t kKey = 0xFFFF00FFu;
constexpr uint32_t kBlackPx = 0xFF000000u;
constexpr uint32_t kGreenPx = 0xFF00FF00u;

class ScaledBlitsTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    // A new wrapper for each test, so no binding is carried over from the one before.
    app().draw.GdiWrapper = std::make_shared<GdiPlusGraphics>();
  }

  static std::unique_ptr<platform::DeviceContext> Context(int w, int h, uint32_t fill = kBlackPx) {
    return std::make_unique<platform::DeviceContext>(w, h, fill);
  }
  // A picture whose every pixel is different and opaque.
  static std::unique_ptr<platform::DeviceContext> Numbered(int w, int h) {
    auto dc = Context(w, h);
    // The pixel's number is y * 256 + x, moved up four bits: (2,1) gives 0x102 and so the colour
    // 0x001020. Numbers stay different while x is below 256. Pixel (0,0) is black, the same as an
    // untouched destination.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) dc->Target().SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y << 8 | x) << 4);
    return dc;
  }
  static uint32_t Rgb(const platform::DeviceContext& dc, int x, int y) { return dc.Target().Pixel(x, y) & 0xFFFFFFu; }
};

TEST_F(ScaledBlitsTest, TheScaledRectangleRoundsHalvesToEven) {
  struct Case {
    int32_t x;
    int shown;  // the pixel that receives design pixel x at scale 1.25
  };
  for (int16_t fastmode : {0, -1}) {
    app().shell.fastmode = fastmode;
    // The scaled positions are 2.5, 7.5, 1.25 and 5. The two halves go to the even neighbour, 2
    // and 8, where ordinary rounding up would give 3 and 8; the width 1.25 stays one pixel.
    for (const Case c : {Case{2, 2}, Case{6, 8}, Case{1, 1}, Case{4, 5}}) {
      SCOPED_TRACE(testing::Message() << "fastmode " << fastmode << " x " << c.x);
      auto src = Numbered(12, 1);
      auto dst = Context(16, 2);
      DrawImagePart(dst->Handle(), c.x, 0, 1, 1, src->Handle(), 1.25f, 1.25f, kBlitCopy);
      // Plain modes read design pixel x; with fastmode -1 the source is held
      // scaled, so it is read at the scaled place too.
      const int read = fastmode == -1 ? c.shown : c.x;
      for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Rgb(*dst, i, 0), i == c.shown ? Rgb(*src, read, 0) : 0u) << i;
      }
      // The second row proves that the height, 1.25 when scaled, covers a single row.
      EXPECT_EQ(Rgb(*dst, c.shown, 1), 0u);
    }
  }
}

TEST_F(ScaledBlitsTest, ScaleOneCopiesExactly) {
  for (int16_t fastmode : {0, 1, 2, -2, -1}) {
    SCOPED_TRACE(fastmode);
    app().shell.fastmode = fastmode;
    // The numbered picture holds no pixel of the key colour, so the key mode has to copy it whole
    // as well.
    for (int32_t mode : {kBlitCopy, kBlitKeyColour}) {
      auto src = Numbered(9, 7);
      auto dst = Context(9, 7);
      DrawImagePart(dst->Handle(), 0, 0, 9, 7, src->Handle(), 1.0f, 1.0f, mode);
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(Rgb(*dst, x, y), Rgb(*src, x, y)) << x << "," << y << " mode " << mode;
    }
  }
}

TEST_F(ScaledBlitsTest, KeyColourCopiesLeaveTheDestinationUnderKeyPixels) {
  // 2 x 2: the key colour at the top left, then red, green, blue.
  for (int16_t fastmode : {0, 2}) {
    SCOPED_TRACE(fastmode);
    app().shell.fastmode = fastmode;
    auto src = Context(2, 2);
    src->Target().SetPixel(0, 0, kKey);
    src->Target().SetPixel(1, 0, 0xFFFF0000u);
    src->Target().SetPixel(0, 1, kGreenPx);
    src->Target().SetPixel(1, 1, 0xFF0000FFu);
    auto dst = Context(4, 4, 0xFF123456u);
    // At scale 2 a source pixel covers 2 x 2 pixels. The checks use the outer corners, farthest
    // from the neighbouring colours, because a smooth stretch may mix them nearer the middle.
    DrawImagePart(dst->Handle(), 0, 0, 2, 2, src->Handle(), 2.0f, 2.0f, kBlitKeyColour);
    EXPECT_EQ(Rgb(*dst, 0, 0), 0x123456u);
    EXPECT_EQ(Rgb(*dst, 3, 3), 0x0000FFu);
    EXPECT_EQ(Rgb(*dst, 3, 0), 0xFF0000u);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_NE(Rgb(*dst, x, y), 0xFF00FFu) << x << "," << y;
  }
  // All key: nothing changes.
  auto keyed = Context(3, 3, kKey);
  auto dst = Context(6, 6, 0xFF123456u);
  DrawImagePart(dst->Handle(), 0, 0, 3, 3, keyed->Handle(), 2.0f, 2.0f, kBlitKeyColour);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Rgb(*dst, x, y), 0x123456u);
}

TEST_F(ScaledBlitsTest, SmoothKeyStretchBleedsNoKeyColour) {
  app().shell.fastmode = 0;
  auto src = Context(4, 4, kKey);
  // A green block of 2 x 2 within a border of key colour; doubled, it covers pixels 2 to 5, so
  // (4,4) is well inside.
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) src->Target().SetPixel(x, y, kGreenPx);
  auto dst = Context(8, 8);
  DrawImagePart(dst->Handle(), 0, 0, 4, 4, src->Handle(), 2.0f, 2.0f, kBlitKeyColour);
  EXPECT_EQ(Rgb(*dst, 4, 4), 0x00FF00u);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint32_t p = Rgb(*dst, x, y);
      // Green and the black ground have neither red nor blue, so any such part could only come
      // from the magenta border. One step is allowed for rounding.
      EXPECT_LE(p >> 16, 1u) << x << "," << y;
      EXPECT_LE(p & 0xFF, 1u) << x << "," << y;
    }
}

TEST_F(ScaledBlitsTest, OtherModesDrawOnlyWithFastmodeMinusOne) {
  struct Case {
    int16_t fastmode;
    int32_t mode;
    bool drawn;
  };
  // Neither 0 nor 0x123456 is the copy or the key mode. Such a mode draws with fastmode -1 and is
  // ignored by the plain modes tried here, and DrawBitmap must follow the same rule as
  // DrawImagePart.
  const Case cases[] = {{0, 0, false}, {1, 0, false}, {0, 0x123456, false}, {-1, 0, true}, {-1, 0x123456, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fastmode << " mode " << c.mode);
    app().shell.fastmode = c.fastmode;
    auto src = Context(2, 2, kGreenPx);
    auto dst = Context(2, 2);
    DrawImagePart(dst->Handle(), 0, 0, 2, 2, src->Handle(), 1.0f, 1.0f, c.mode);
    EXPECT_EQ(Rgb(*dst, 1, 1), c.drawn ? 0x00FF00u : 0u);
    MemoryBitmap picture;
    ASSERT_TRUE(picture.CreateAtSize(2, 2, true));
    platform::DeviceContext::SurfaceOf(picture.HDC())->Fill(kGreenPx);
    auto out = Context(2, 2);
    DrawBitmap(out->Handle(), 0, 0, 2, 2, picture, c.mode);
    EXPECT_EQ(Rgb(*out, 1, 1), c.drawn ? 0x00FF00u : 0u);
  }
}

TEST_F(ScaledBlitsTest, TheWrapperIsBoundOnlyWhenTheDestinationChanges) {
  app().shell.fastmode = -1;
  auto src = Context(2, 2, kGreenPx);
  auto first = Context(2, 2), other = Context(2, 2), second = Context(2, 2);
  DrawImagePart(first->Handle(), 0, 0, 1, 1, src->Handle(), 1.0f, 1.0f, kBlitCopy);
  EXPECT_EQ(app().draw.GdiWrapperHandle, first->Handle());
  EXPECT_EQ(Rgb(*first, 0, 0), 0x00FF00u);
  // Bound elsewhere without the record changing: the next blit to the
  // recorded destination does not bind again, so it lands where it is bound.
  app().draw.GdiWrapper->BindToImage(other->Handle());
  DrawImagePart(first->Handle(), 1, 1, 1, 1, src->Handle(), 1.0f, 1.0f, kBlitCopy);
  EXPECT_EQ(Rgb(*first, 1, 1), 0u);
  EXPECT_EQ(Rgb(*other, 1, 1), 0x00FF00u);
  // A handle that differs from the recorded one makes the wrapper bind again, which also ends the
  // diversion to the other context.
  DrawImagePart(second->Handle(), 1, 1, 1, 1, src->Handle(), 1.0f, 1.0f, kBlitCopy);
  EXPECT_EQ(app().draw.GdiWrapperHandle, second->Handle());
  EXPECT_EQ(Rgb(*second, 1, 1), 0x00FF00u);
}

TEST_F(ScaledBlitsTest, ABitmapWithoutPictureDrawsNothingAndKeepsTheTarget) {
  app().shell.fastmode = -1;
  auto dst = Context(2, 2);
  // 77 is merely a mark: had DrawBitmap bound the wrapper before finding that there is no picture,
  // the record would now hold the handle of dst.
  app().draw.GdiWrapperHandle = 77;
  MemoryBitmap empty;
  DrawBitmap(dst->Handle(), 0, 0, 2, 2, empty, kBlitCopy);
  EXPECT_EQ(app().draw.GdiWrapperHandle, 77u);
  EXPECT_EQ(Rgb(*dst, 0, 0), 0u);
  // Nor does a handle of 0, in any mode.
  auto src = Context(2, 2, kGreenPx);
  for (int16_t fastmode : {-1, 0}) {
    app().shell.fastmode = fastmode;
    // First the destination handle is 0, then the source handle; both calls must return without
    // drawing.
    DrawImagePart(0, 0, 0, 2, 2, src->Handle(), 1.0f, 1.0f, kBlitCopy);
    DrawImagePart(dst->Handle(), 0, 0, 2, 2, 0, 1.0f, 1.0f, kBlitCopy);
    EXPECT_EQ(Rgb(*dst, 0, 0), 0u);
  }
}

TEST_F(ScaledBlitsTest, DrawBitmapCopiesTheWholePictureIntoThePixelRectangle) {
  for (int16_t fastmode : {0, -1}) {
    SCOPED_TRACE(fastmode);
    app().shell.fastmode = fastmode;
    MemoryBitmap picture;
    ASSERT_TRUE(picture.CreateAtSize(3, 2));
    platform::Surface* pixels = platform::DeviceContext::SurfaceOf(picture.HDC());
    ASSERT_NE(pixels, nullptr);
    // The six pixels get the blue values 0x10 to 0x60 in reading order, so a wrong row or column
    // shows as a wrong number.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        pixels->SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(0x10 * (y * 3 + x + 1)));
    auto same = Context(5, 4);
    // Drawn at its own size but one pixel in from the corner, so (0,0) must stay black.
    DrawBitmap(same->Handle(), 1, 1, 3, 2, picture, kBlitCopy);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(Rgb(*same, x + 1, y + 1), static_cast<uint32_t>(0x10 * (y * 3 + x + 1)));
    EXPECT_EQ(Rgb(*same, 0, 0), 0u);
    auto doubled = Context(6, 4);
    DrawBitmap(doubled->Handle(), 0, 0, 6, 4, picture, kBlitCopy);
    // (5,3) is the last pixel of the doubled picture and comes from source pixel (2,1), whose
    // value is 0x10 * (3 + 2 + 1) = 0x60.
    EXPECT_EQ(Rgb(*doubled, 5, 3), 0x60u);
  }
}

}  // namespace
}  // namespace dw
