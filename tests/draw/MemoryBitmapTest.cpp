/*
 * Exercises a bitmap that has two ways of holding its pixels, chosen by the fastmode setting: a
 * memory context in which a key colour marks the transparent parts, or, in mode -1, an image with
 * premultiplied alpha. Tests set the mode first, then create or load a bitmap, and read the result
 * back through its context handle. Sizes go in and out by reference, with -1 asking for the full
 * or natural size. Many tests run the same steps in both modes, because failures must leave a
 * bitmap unchanged in either one.
 */
#include "draw/MemoryBitmap.h"

#include <gtest/gtest.h>

#include <random>

#include "draw/ChromaBlt.h"
#include "draw/GdiWrapper.h"
#include "platform/pixels/DeviceContext.h"
#include "shell/App.h"
#include "support/AppFixture.h"
#include "support/DrawingMemoryCap.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using platform::DeviceContext;
using platform::PictureError;
using platform::Surface;

// These are ARGB values as read back from a surface. In the plain mode Fill takes colours with red
// in the low byte, so kRed is passed there as 0x0000FF. The key colour reads the same both ways.
constexpr uint32_t kKey = 0xFFFF00FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// An unknown or zero handle gives an empty surface instead of a null reference, and AllPixels then
// reports false.
const Surface& PixelsOf(const MemoryBitmap& b) {
  const Surface* s = DeviceContext::SurfaceOf(b.HDC());
  static const Surface none;
  return s ? *s : none;
}

bool AllPixels(const Surface& s, uint32_t value) {
  // Without this the loops would find no wrong pixel in an empty surface, and a bitmap that was
  // never made would pass.
  if (s.Empty()) return false;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != value) return false;
  return true;
}

class MemoryBitmapTest : public test::AppTest {
 protected:
  void Mode(int16_t fastmode) { app().shell.fastmode = fastmode; }
  test::TempDir dir;
};

TEST_F(MemoryBitmapTest, AFreshBitmapIsAllKeyColourInThePlainModeAndTransparentInModeMinusOne) {
  Mode(0);
  MemoryBitmap plain;
  EXPECT_FALSE(plain.HasPicture);
  ASSERT_TRUE(plain.CreateAtSize(30, 20));
  EXPECT_TRUE(plain.HasPicture);
  EXPECT_EQ(plain.Width(), 30);
  EXPECT_EQ(plain.ScaleHeight(), 20);
  EXPECT_EQ(plain.IMG, nullptr);
  EXPECT_TRUE(AllPixels(PixelsOf(plain), kKey));

  Mode(-1);
  MemoryBitmap alpha;
  ASSERT_TRUE(alpha.CreateAtSize(30, 20));
  ASSERT_NE(alpha.IMG, nullptr);
  EXPECT_EQ(alpha.HDC(), alpha.IMG->NativeImage());
  EXPECT_EQ(alpha.IMG->PixelFormat(), kPixelFormat32bppPARGB);
  EXPECT_TRUE(AllPixels(PixelsOf(alpha), 0u));

  // ForceGDI makes a memory context even in mode -1.
  MemoryBitmap forced;
  ASSERT_TRUE(forced.CreateAtSize(5, 5, true));
  EXPECT_EQ(forced.IMG, nullptr);
  EXPECT_TRUE(AllPixels(PixelsOf(forced), kKey));
}

TEST_F(MemoryBitmapTest, FillWithMinusOneCoversAllAndWritesTheSizesBack) {
  for (int16_t mode : {0, -1}) {
    Mode(mode);
    MemoryBitmap b;
    ASSERT_TRUE(b.CreateAtSize(40, 30));
    int32_t w = -1, h = -1;
    // Mode -1 needs the alpha byte in the colour. Pure green has the same digits in either byte
    // order, so one expected value serves both modes.
    b.Fill(mode == -1 ? 0xFF00FF00u : 0x00FF00u, 0, 0, w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    EXPECT_TRUE(AllPixels(PixelsOf(b), 0xFF00FF00u)) << mode;
  }
}

TEST_F(MemoryBitmapTest, FillAtThirtyWithFiftyCoversColumnsThirtyToSeventyNine) {
  for (int16_t mode : {0, -1}) {
    Mode(mode);
    MemoryBitmap b;
    ASSERT_TRUE(b.CreateAtSize(100, 4));
    // The filled columns end before 30 + 50 = 80, and the height of -1 reaches down to the row
    // checked below.
    int32_t w = 50, h = -1;
    b.Fill(mode == -1 ? 0xFFFF0000u : 0x0000FFu, 30, 0, w, h);
    const Surface& s = PixelsOf(b);
    for (int x = 0; x < 100; ++x) {
      const bool filled = x >= 30 && x <= 79;
      EXPECT_EQ(s.Pixel(x, 2), filled ? kRed : (mode == -1 ? 0u : kKey)) << mode << " " << x;
    }
  }
}

TEST_F(MemoryBitmapTest, FillColoursFollowTheMode) {
  Mode(-1);
  // An arbitrary nonzero value, there to show that drawing in mode -1 resets this shared handle to
  // 0.
  app().draw.GdiWrapperHandle = 1234;
  MemoryBitmap b;
  ASSERT_TRUE(b.CreateAtSize(4, 4));
  int32_t w = -1, h = -1;
  b.Fill(0xFF000000u, 0, 0, w, h);
  EXPECT_TRUE(AllPixels(PixelsOf(b), 0xFF000000u));  // opaque black
  // There is no alpha byte here, so the colour is fully transparent. Blending it would leave the
  // black in place; the fill overwrites instead. w and h hold 4 from the first call and still
  // cover the bitmap.
  b.Fill(0xFF00FFu, 0, 0, w, h);
  EXPECT_TRUE(AllPixels(PixelsOf(b), 0u));  // alpha 0 replaces, alpha included
  EXPECT_EQ(app().draw.GdiWrapperHandle, 0u);

  Mode(0);
  MemoryBitmap p;
  ASSERT_TRUE(p.CreateAtSize(4, 4));
  p.Fill(0x000000, 0, 0, w, h);
  // From 1,1 the size of 4 runs past the edge and is cut off there. Row and column 0 keep the
  // black of the fill before.
  p.Fill(0xFF00FF, 1, 1, w, h);  // the key colour, for "hide this part"
  EXPECT_EQ(PixelsOf(p).Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(PixelsOf(p).Pixel(1, 1), kKey);
}

TEST_F(MemoryBitmapTest, FromFileInModeMinusOneScalesToTheAskedSizeAndReportsTheNatural) {
  Mode(-1);
  // One solid colour, so that scaling cannot change any pixel and the scaled image can be checked
  // as a whole.
  const std::string path = dir.Write("pic.bmp", test::Bmp24(std::vector<uint32_t>(200 * 100, kRed), 200, 100));
  app().draw.GdiWrapperHandle = 77;
  MemoryBitmap natural;
  int32_t w = -1, h = -1;
  EXPECT_EQ(natural.FromFile(path, w, h), PictureError::None);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
  EXPECT_TRUE(natural.HasPicture);
  EXPECT_EQ(app().draw.GdiWrapperHandle, 0u);

  MemoryBitmap scaled;
  // Two sizes exist side by side from here on: Width and Height report the file's 200 by 100,
  // while IMG has the 400 by 300 asked for.
  w = 400;
  h = 300;
  EXPECT_EQ(scaled.FromFile(path, w, h), PictureError::None);
  EXPECT_EQ(scaled.Width(), 200);
  EXPECT_EQ(scaled.Height(), 100);
  EXPECT_EQ(scaled.IMG->Width(), 400);
  EXPECT_EQ(scaled.IMG->Height(), 300);
  EXPECT_TRUE(AllPixels(PixelsOf(scaled), kRed));

  // The height of -1 is replaced by the natural 100 even though the zero width makes the call
  // fail, so a caller's sizes can change on an error.
  w = 0;
  h = -1;
  EXPECT_EQ(scaled.FromFile(path, w, h), PictureError::InvalidArgument);
  EXPECT_EQ(h, 100);
  EXPECT_EQ(scaled.IMG->Width(), 400);  // unchanged
}

TEST_F(MemoryBitmapTest, FromFileInThePlainModeKeepsTheNaturalSizeAndLeavesTheSizesAlone) {
  Mode(0);
  MemoryBitmap b;
  int32_t w = 400, h = 300;
  const std::string path =
      dir.Write("Pics/Small.BMP", test::Bmp24({kRed, kBlue, kWhite, kRed, kBlue, kWhite}, 3, 2));
  // The name is matched without regard to case, with "\" allowed.
  EXPECT_EQ(b.FromFile(dir.Path() + "pics\\small.bmp", w, h), PictureError::None);
  // Unlike mode -1, the plain mode neither scales to these sizes nor writes the natural ones back.
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Height(), 2);
  EXPECT_EQ(PixelsOf(b).Pixel(1, 0), kBlue);
  EXPECT_EQ(b.IMG, nullptr);
}

TEST_F(MemoryBitmapTest, PlainModeShowsTheDestinationThroughGifAndIconTransparency) {
  Mode(0);
  // Index 1 is the transparent one, which leaves red at 0,0 and 1,1. The icon's mask has the same
  // pattern, so one set of checks fits both files.
  const std::string gif = dir.Write("a.gif", test::Gif({0, 1, 1, 0}, 2, 2, {0xFF0000, 0x00FF00}, 1));
  const std::string ico =
      dir.Write("a.ico", test::IconFile(1, {{{2, 2}, test::IconBitmap({kRed, kRed, kRed, kRed}, 2, 2, 24,
                                                                      {false, true, true, false})}}));
  for (const std::string& path : {gif, ico}) {
    MemoryBitmap b;
    int32_t w = -1, h = -1;
    ASSERT_EQ(b.FromFile(path, w, h), PictureError::None) << path;
    // Transparency is stored as the key colour, which ChromaBlt then skips, so the white
    // destination stays visible there.
    EXPECT_EQ(PixelsOf(b).Pixel(1, 0), kKey);
    DeviceContext screen(2, 2, kWhite);
    EXPECT_TRUE(ChromaBlt(screen.Handle(), 0, 0, 2, 2, b.HDC(), 0, 0, 2, 2, 0xFF00FF));
    EXPECT_EQ(screen.Target().Pixel(0, 0), kRed);
    EXPECT_EQ(screen.Target().Pixel(1, 0), kWhite);
    EXPECT_EQ(screen.Target().Pixel(0, 1), kWhite);
  }
}

TEST_F(MemoryBitmapTest, APngIsInvalidInThePlainModeAndKeepsItsAlphaInModeMinusOne) {
  const std::string png = dir.Write("a.png", test::Png({0x80FFFFFFu, kRed}, 2, 1));
  Mode(0);
  MemoryBitmap plain;
  int32_t w = -1, h = -1;
  EXPECT_EQ(plain.FromFile(png, w, h), PictureError::InvalidPicture);
  EXPECT_FALSE(plain.HasPicture);
  Mode(-1);
  MemoryBitmap alpha;
  EXPECT_EQ(alpha.FromFile(png, w, h), PictureError::None);
  // Colours are stored multiplied by their alpha: white at alpha 0x80 becomes 0x80 in each
  // channel.
  EXPECT_EQ(PixelsOf(alpha).Pixel(0, 0), 0x80808080u);
  EXPECT_EQ(PixelsOf(alpha).Pixel(1, 0), kRed);
}

TEST_F(MemoryBitmapTest, AFailedLoadLeavesTheBitmapAsItWasInBothModes) {
  // The fixed seed makes the noise the same on each run.
  std::mt19937 random(3);
  std::string noise(500, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string good = test::Bmp24({kBlue, kBlue, kBlue, kBlue}, 2, 2);
  struct Case {
    std::string path;
    PictureError error;
  };
  const std::vector<Case> cases = {
      {dir / "missing.bmp", PictureError::FileNotFound},
      {dir.Write("cut.bmp", good.substr(0, good.size() - 4)), PictureError::InvalidPicture},
      {dir.Write("empty.bmp", ""), PictureError::InvalidPicture},
      {dir.Write("noise.gif", noise), PictureError::InvalidPicture},
      {dir.Write("huge.bmp", test::BmpFile(test::InfoHeader(60000, 60000, 32), std::string(16, '\0'))),
       PictureError::OutOfMemory},
  };
  const std::string goodPath = dir.Write("good.bmp", good);
  for (int16_t mode : {0, -1}) {
    Mode(mode);
    for (const Case& c : cases) {
      // Taken before the load, to show that a failed one gives back whatever it reserved.
      const std::size_t inUse = platform::DrawingMemoryInUse();
      MemoryBitmap fresh;
      int32_t w = -1, h = -1;
      EXPECT_EQ(fresh.FromFile(c.path, w, h), c.error) << c.path;
      EXPECT_FALSE(fresh.HasPicture) << c.path;
      EXPECT_EQ(fresh.HDC(), 0u);
      EXPECT_EQ(fresh.Width(), 0);
      EXPECT_EQ(platform::DrawingMemoryInUse(), inUse);

      MemoryBitmap held;
      ASSERT_EQ(held.FromFile(goodPath, w, h), PictureError::None);
      // The same handle afterwards proves that the old picture was kept, not dropped and rebuilt.
      const platform::Hdc hdc = held.HDC();
      int32_t w2 = 5, h2 = 5;
      EXPECT_EQ(held.FromFile(c.path, w2, h2), c.error);
      EXPECT_TRUE(held.HasPicture);
      EXPECT_EQ(held.HDC(), hdc);
      EXPECT_EQ(held.Width(), 2);
      EXPECT_TRUE(AllPixels(PixelsOf(held), kBlue));
    }
  }
}

TEST_F(MemoryBitmapTest, WithTheCapLoweredCreationFailsWithoutChangesAndLoadsReportOutOfMemory) {
  const std::string path = dir.Write("big.bmp", test::Bmp24(std::vector<uint32_t>(64 * 64, kRed), 64, 64));
  for (int16_t mode : {0, -1}) {
    Mode(mode);
    MemoryBitmap b;
    ASSERT_TRUE(b.CreateAtSize(8, 8));
    const platform::Hdc hdc = b.HDC();
    // Set after the small bitmap exists. At four bytes a pixel, 8 by 8 takes 256 bytes and fits,
    // while 64 by 64 takes 16384 and does not.
    test::ScopedDrawingMemoryCap cap(1000);
    EXPECT_FALSE(b.CreateAtSize(64, 64));
    EXPECT_EQ(b.HDC(), hdc);
    EXPECT_EQ(b.Width(), 8);
    EXPECT_TRUE(AllPixels(PixelsOf(b), mode == -1 ? 0u : kKey));
    MemoryBitmap fresh;
    EXPECT_FALSE(fresh.CreateAtSize(64, 64));
    EXPECT_FALSE(fresh.HasPicture);
    int32_t w = -1, h = -1;
    EXPECT_EQ(fresh.FromFile(path, w, h), PictureError::OutOfMemory);
    EXPECT_FALSE(fresh.HasPicture);
  }
}

TEST_F(MemoryBitmapTest, ResizeImgRescalesPixelsOnlyWhenTheSizeChangesAndOnlyInModeMinusOne) {
  Mode(-1);
  MemoryBitmap b;
  ASSERT_TRUE(b.CreateAtSize(4, 2));
  int32_t w = 2, h = -1;
  // Fills the left half only, so that the rescaled image can be told from a newly cleared one.
  b.Fill(0xFFFF0000u, 0, 0, w, h);
  const auto before = b.IMG;
  b.ResizeIMG(4, 2);
  EXPECT_EQ(b.IMG, before);
  app().draw.GdiWrapperHandle = 9;
  b.ResizeIMG(8, 4);
  EXPECT_NE(b.IMG, before);
  EXPECT_EQ(b.IMG->Width(), 8);
  EXPECT_EQ(b.Width(), 4);  // the reported size stays
  EXPECT_EQ(app().draw.GdiWrapperHandle, 0u);
  EXPECT_EQ(PixelsOf(b).Pixel(0, 0), kRed);
  // Doubled in size, the red half covers columns 0 to 3, and this corner lies in the transparent
  // half.
  EXPECT_EQ(PixelsOf(b).Pixel(7, 3), 0u);

  Mode(0);
  MemoryBitmap p;
  ASSERT_TRUE(p.CreateAtSize(4, 2));
  const platform::Hdc hdc = p.HDC();
  p.ResizeIMG(8, 4);
  EXPECT_EQ(p.HDC(), hdc);
  EXPECT_EQ(PixelsOf(p).Width(), 4);
}

TEST_F(MemoryBitmapTest, AHandedInContextIsUsedAndNeverFreed) {
  Mode(0);
  // Declared outside the inner block so that it outlives the bitmap, whose destructor must leave
  // this context alone.
  DeviceContext window(6, 6, kWhite);
  {
    MemoryBitmap b;
    ASSERT_TRUE(b.CreateAtSize(3, 3));
    const platform::Hdc own = b.HDC();
    b.SetHDC(window.Handle());
    EXPECT_EQ(DeviceContext::Find(own), nullptr);  // our own context was freed
    EXPECT_EQ(b.HDC(), window.Handle());
    // Fill replaces -1 with the bitmap's width, so the size is brought in line with the window
    // before the fill.
    b.SetWidth(6);
    b.SetHeight(6);
    int32_t w = -1, h = 2;
    b.Fill(0x0000FF, 0, 0, w, h);
    EXPECT_EQ(w, 6);
  }
  // The bitmap is gone by now, yet the handle still leads to the same context. The height of 2
  // covered rows 0 and 1, so row 2 stays white.
  EXPECT_EQ(DeviceContext::Find(window.Handle()), &window);
  EXPECT_EQ(window.Target().Pixel(5, 1), kRed);
  EXPECT_EQ(window.Target().Pixel(5, 2), kWhite);
}

}  // namespace
}  // namespace dw
