/*
 * Checks a 32-bit pixel bitmap through its drawing context, its saved file and its raw pixels. A
 * test sets known pixels, runs one operation and compares results worked out by hand, so rounding
 * is part of what is fixed. Pixels are written 0xAARRGGBB, while key colours passed in have red in
 * the low byte. Pixel access goes through the section that Create or CreateFromPicture makes, so
 * one of these comes first.
 */
#include "draw/AlphaBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/pixels/DeviceContext.h"
#include "platform/pictures/Picture.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using platform::DeviceContext;
using platform::Surface;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Dereferences the section directly, so call it only after the bitmap has been created.
Surface& Pixels(AlphaBitmap& d) { return *d.hDib(); }

TEST(AlphaBitmapTest, CreateGivesZeroPixelsAndASecondCreateReplacesTheFirst) {
  AlphaBitmap d;
  EXPECT_EQ(d.HDC(), 0u);
  ASSERT_TRUE(d.Create(3, 2));
  EXPECT_EQ(d.Width(), 3);
  EXPECT_EQ(d.Height(), 2);
  EXPECT_EQ(d.BytesPerScanLine(), 12);
  EXPECT_TRUE(d.AreAllAlphaBytesZero());
  EXPECT_EQ(Pixels(d).Pixel(2, 1), 0u);
  // The handle, not the object, is kept, so that the lookup after the second Create can show that
  // the first context is gone.
  const platform::Hdc first = d.HDC();
  d.SetUseDrawDib(true);
  ASSERT_TRUE(d.Create(5, 4));
  EXPECT_EQ(DeviceContext::Find(first), nullptr);
  EXPECT_NE(d.HDC(), 0u);
  EXPECT_TRUE(d.UseDrawDib());  // kept across a re-creation
  EXPECT_EQ(d.DIBSectionBitsPtr(), reinterpret_cast<uint8_t*>(Pixels(d).Data()));
  // Clearing drops the context but not the recorded size, so a width above zero does not prove
  // that there are pixels.
  d.ClearUp();
  EXPECT_EQ(d.HDC(), 0u);
  EXPECT_EQ(d.Width(), 5);  // the header keeps its size
  EXPECT_FALSE(d.Create(0, 4));
}

TEST(AlphaBitmapTest, SavePictureWritesTheEightyTwoByteFileForThreeByTwo) {
  test::TempDir dir;
  DeviceContext screen(10, 10, 0u);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) screen.Target().SetPixel(x, y, 0x7F000000u | static_cast<uint32_t>(y << 16 | x << 8 | 9));
  AlphaBitmap shot;
  ASSERT_TRUE(shot.Create(3, 2));
  // Copies three columns from 4 and two rows from 5, so shot pixel (2, 1) is screen pixel (6, 6).
  shot.LoadPictureBlt(screen.Handle(), 4, 5, 3, 2);
  ASSERT_TRUE(shot.SavePicture(dir / "shot.bmp"));
  const std::string f = dir.Read("shot.bmp");
  // Pixel data starts at byte 58 and takes 3 x 2 x 4 = 24 bytes, 82 in all. The three header bytes
  // below hold the file size, the data offset and the data size.
  ASSERT_EQ(f.size(), 82u);
  EXPECT_EQ(static_cast<uint8_t>(f[2]), 82);
  EXPECT_EQ(static_cast<uint8_t>(f[10]), 58);
  EXPECT_EQ(static_cast<uint8_t>(f[34]), 24);
  // Bottom row (screen row 6) first: blue 9, green = column, red = row, alpha 0x7F.
  EXPECT_EQ(f.substr(58, 4), std::string("\x09\x04\x06\x7F", 4));
  // One row is 12 bytes, so 58 + 12 = 70 starts the upper row, screen row 5.
  EXPECT_EQ(f.substr(70, 4), std::string("\x09\x04\x05\x7F", 4));
  const auto back = platform::LoadPicture(dir / "shot.bmp", platform::PictureMode::KeyColour);
  ASSERT_TRUE(back.Ok());
  EXPECT_EQ(back.picture.Pixel(2, 1) & 0xFFFFFF, 0x060609u);

  // A missing folder makes the save fail; it is not created on the way.
  EXPECT_FALSE(shot.SavePicture(dir / "missing/shot.bmp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  AlphaBitmap empty;
  EXPECT_FALSE(empty.SavePicture(dir / "empty.bmp"));
}

TEST(AlphaBitmapTest, SetAlphaScalesColoursAndSetColourTransparentTouchesOnlyThatColour) {
  Surface picture(2, 2, kWhite);
  picture.SetPixel(1, 0, kRed);
  picture.SetPixel(0, 1, 0xFF000000u);
  // Differs from black by one step of blue, so it shows that the colour match is exact when black
  // is made transparent.
  picture.SetPixel(1, 1, 0xFF000001u);  // almost black
  AlphaBitmap d;
  d.CreateFromPicture(picture);
  d.SetAlpha(128);
  // Each channel is scaled with the alpha: 255 x 128 / 255 = 128, or 0x80.
  EXPECT_EQ(Pixels(d).Pixel(0, 0), 0x80808080u);
  EXPECT_EQ(Pixels(d).Pixel(1, 0), 0x80800000u);
  d.SetAlpha(255);
  // Loads the picture again, since the checks that follow expect full colours and not the halved
  // ones.
  d.CreateFromPicture(picture);
  d.SetColourTransparent(0x0000FF);  // red as a Windows colour value
  // Only the alpha byte is cleared; the red stays in the colour bytes.
  EXPECT_EQ(Pixels(d).Pixel(1, 0), 0x00FF0000u);
  EXPECT_EQ(Pixels(d).Pixel(0, 0), kWhite);
  EXPECT_EQ(Pixels(d).Pixel(0, 1), 0xFF000000u);
  d.SetColourTransparent(0);
  EXPECT_EQ(Pixels(d).Pixel(0, 1), 0x00000000u);
  EXPECT_EQ(Pixels(d).Pixel(1, 1), 0xFF000001u);
  // White pixels are present, and the system colour table gives white for this number, so
  // translating it would wrongly clear pixel (0, 0).
  d.SetColourTransparent(0x80000005u);  // a system colour number matches nothing
  EXPECT_EQ(Pixels(d).Pixel(0, 0), kWhite);
}

TEST(AlphaBitmapTest, AlphaPaintBlendsTheWholeSectionWhenSizesAreNegative) {
  AlphaBitmap brush;
  ASSERT_TRUE(brush.Create(2, 2));
  Pixels(brush).Fill(0x80800000u);  // half red, premultiplied
  Pixels(brush).SetPixel(1, 1, 0u);
  DeviceContext target(4, 4, kWhite);
  brush.AlphaPaintPicture(target.Handle(), 1, 1, -1, -1, 0, 0, 255);
  // Premultiplied blending adds the target times (255 - 128) / 255: green is 0 + 127 = 0x7F, red
  // 128 + 127 = 255.
  EXPECT_EQ(target.Target().Pixel(1, 1), 0xFFFF7F7Fu);
  EXPECT_EQ(target.Target().Pixel(2, 1), 0xFFFF7F7Fu);
  EXPECT_EQ(target.Target().Pixel(2, 2), kWhite);
  EXPECT_EQ(target.Target().Pixel(3, 3), kWhite);
  brush.AlphaPaintPicture(target.Handle(), 0, 0, 1, 1, 0, 0, 100);  // the trail's stamp
  // The extra alpha scales the source first: 128 x 100 / 255 gives 50. White keeps 205 of 255, so
  // green is 205 = 0xCD and red 50 + 205 = 255.
  EXPECT_EQ(target.Target().Pixel(0, 0), 0xFFFFCDCDu);
  brush.AlphaPaintPicture(0, 0, 0, -1, -1, 0, 0, 255);  // no target: nothing happens
}

TEST(AlphaBitmapTest, PaintPictureCopiesWithTheRasterOperation) {
  AlphaBitmap d;
  ASSERT_TRUE(d.Create(2, 1));
  Pixels(d).Fill(0xFF00FF00u);
  DeviceContext target(3, 1, 0xFF0000FFu);
  d.PaintPicture(target.Handle(), 1, 0);
  EXPECT_EQ(target.Target().Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(target.Target().Pixel(2, 0), 0xFF00FF00u);
  d.PaintPicture(target.Handle(), 0, 0, 1, 1, 0, 0, platform::kSrcPaint);
  // The operation ORs source and target: green 0x00FF00 with blue 0x0000FF gives 0x00FFFF.
  EXPECT_EQ(target.Target().Pixel(0, 0), 0xFF00FFFFu);
}

TEST(AlphaBitmapTest, PerPixelHelpers) {
  AlphaBitmap d;
  ASSERT_TRUE(d.Create(2, 1));
  Pixels(d).SetPixel(0, 0, 0x80FFFFFFu);
  EXPECT_FALSE(d.AreAllAlphaBytesZero());
  d.PreMultiplyAlpha();
  EXPECT_EQ(Pixels(d).Pixel(0, 0), 0x80808080u);
  ASSERT_TRUE(d.Create(40, 30));
  d.RandomiseBits(false);
  d.RandomiseBits(true);
  // Both flags start true and are only ever narrowed by &=, so a single bad pixel among the 1200
  // fails the test.
  bool grey = true, valid = true;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint32_t p = Pixels(d).Pixel(x, y), a = p >> 24;
      grey &= (p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == ((p >> 16) & 0xFF);
      valid &= (p & 0xFF) <= a && ((p >> 8) & 0xFF) <= a && ((p >> 16) & 0xFF) <= a;
    }
  EXPECT_TRUE(grey);
  EXPECT_TRUE(valid);  // premultiplied
  EXPECT_FALSE(d.AreAllAlphaBytesZero());
}

TEST(AlphaBitmapTest, AlphaResampleAveragesBlocksOrSpreadsByOverlap) {
  AlphaBitmap d;
  ASSERT_TRUE(d.Create(4, 2));
  // Block 0: two opaque red, one half-alpha white, one transparent; block 1 red.
  Pixels(d).Fill(kRed);
  Pixels(d).SetPixel(0, 1, 0x80FFFFFFu);
  Pixels(d).SetPixel(1, 1, 0u);
  const auto half = d.AlphaResample(2);
  ASSERT_EQ(half->Width(), 2);
  ASSERT_EQ(half->Height(), 1);
  // alpha (255 + 255 + 128 + 0) / 4; colours over the three shown pixels, each times alpha / 255.
  EXPECT_EQ(Pixels(*half).Pixel(0, 0), (159u << 24) | (212u << 16) | (42u << 8) | 42u);
  EXPECT_EQ(Pixels(*half).Pixel(1, 0), kRed);
  const auto odd = d.AlphaResample(3);  // 4 x 2 to 3 x 2 (1.5 rounded up)
  ASSERT_EQ(odd->Width(), 3);
  ASSERT_EQ(odd->Height(), 2);
  // Target column 2 spans source columns 2.67 to 4, which hold only red, so the mixed left block
  // must not leak into it.
  EXPECT_EQ(Pixels(*odd).Pixel(2, 0), kRed);
  // A width of 0 still returns an object, but one without a context.
  EXPECT_EQ(d.AlphaResample(0)->HDC(), 0u);
}

}  // namespace
}  // namespace dw
