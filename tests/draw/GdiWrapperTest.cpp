/*
 * Drives the drawing wrapper the way a caller would, taking its objects from an object factory or
 * building them directly. A graphics object draws only while bound to a bitmap's native image, so
 * each drawing test binds first, draws, then reads the result back through the bitmap's Pixels().
 * Colours are 32-bit values with alpha in the top byte, and the pixels read back are premultiplied
 * by it.
 */
#include "draw/GdiWrapper.h"

#include <gtest/gtest.h>

#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace dw {
namespace {

TEST(GdiWrapperTest, TheFactoryMakesTheGlobalObjectWhichStartsAndShutsDown) {
  platform::ObjectFactory factory;
  RegisterGdiWrapper(factory);
  auto global = factory.Create<GdiPlusGlobal>("gdipluswrapper.global");
  ASSERT_TRUE(global);
  EXPECT_TRUE(global->StartUp());
  EXPECT_TRUE(global->Started());
  global->Shutdown();
  EXPECT_FALSE(global->Started());
}

TEST(GdiWrapperTest, TheFactorysDrawingObjectScalesAnImageOverItsTarget) {
  platform::ObjectFactory factory;
  RegisterGdiWrapper(factory);
  std::shared_ptr<GdiPlusGraphics> graphics = factory.Create<GdiPlusGraphics>(kGdiWrapperGraphicsName);
  EXPECT_EQ(factory.Create<GdiPlusGraphics>(kGdiWrapperGlobalName), nullptr);  // another kind
  auto target = GdiPlusBitmap::Create(4, 4);
  auto image = GdiPlusBitmap::Create(2, 2);
  ASSERT_TRUE(graphics && target && image);
  image->Pixels().Fill(0xFFFF0000u);
  // One blue corner in a red image shows orientation as well as scaling: source pixel (1, 1) has
  // to end up at (3, 3).
  image->Pixels().SetPixel(1, 1, 0xFF0000FFu);
  graphics->BindToImage(target->NativeImage());
  EXPECT_EQ(graphics->NativeGraphics(), target->NativeImage());
  EXPECT_TRUE(graphics->DrawImage(*image, 0, 0, 4, 4));
  EXPECT_EQ(target->Pixels().Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(target->Pixels().Pixel(3, 3), 0xFF0000FFu);
  // Edge pixels matter most here: one mixed with something transparent outside the image would
  // have an alpha below 255.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target->Pixels().Pixel(x, y) >> 24, 0xFFu) << x << "," << y;
  graphics->Release();
  EXPECT_FALSE(graphics->DrawImage(*image, 0, 0, 4, 4));
}

TEST(GdiWrapperTest, CompositingOneReplacesAndZeroBlends) {
  GdiPlusGraphics g;
  auto target = GdiPlusBitmap::Create(2, 1);
  target->Pixels().Fill(0xFFFFFFFFu);
  g.BindToDC(target->NativeImage());
  g.SetCompositingMode(0);
  // Black at alpha 128 leaves 127 of 255 of the white below, hence 0x7F in each colour, and the
  // target stays opaque.
  g.FillRectangle(0x80000000u, 0, 0, 1, 1);
  EXPECT_EQ(target->Pixels().Pixel(0, 0), 0xFF7F7F7Fu);
  g.SetCompositingMode(1);
  // Replacing stores the source as it is, so its alpha of 0x80 survives and the white is gone.
  g.FillRectangle(0x80000000u, 1, 0, 1, 1);
  EXPECT_EQ(target->Pixels().Pixel(1, 0), 0x80000000u);
}

TEST(GdiWrapperTest, BitmapsLoadFromFilesAndRefuseBadSizes) {
  test::TempDir dir;
  platform::PictureError error = platform::PictureError::None;
  auto loaded = GdiPlusBitmap::FromFile(dir.Write("a.png", test::Png({0x80FFFFFFu}, 1, 1)), error);
  ASSERT_TRUE(loaded);
  // Premultiplied on loading: white 255 at alpha 128 becomes 255 * 128 / 255 = 128, or 0x80.
  EXPECT_EQ(loaded->Pixels().Pixel(0, 0), 0x80808080u);
  EXPECT_EQ(GdiPlusBitmap::FromFile(dir / "none.png", error), nullptr);
  EXPECT_EQ(error, platform::PictureError::FileNotFound);
  EXPECT_EQ(GdiPlusBitmap::Create(0, 5), nullptr);
  EXPECT_EQ(GdiPlusBitmap::Create(5, 5, 0x26200A), nullptr);  // only the premultiplied format
}

}  // namespace
}  // namespace dw
