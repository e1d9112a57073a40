// Rectangle cuts and the picture's shape taken out of one window region.
#include <gtest/gtest.h>

#include "screen/CutWindowRect.h"
#include "screen/ShapeWindowFromPicture.h"
#include "skin/SkinPicturesFixture.h"
#include "support/WindowShape.h"

namespace dw::test {
namespace {

constexpr const char* kFourLooks = "base.bmp,off.bmp,on.bmp,down.bmp";

class WindowShapeTest : public SkinPicturesTest {
 protected:
  void SetUp() override {
    SkinPicturesTest::SetUp();
    app().shell.fastmode = 0;
    // The design is shown at twice its size, so one key pixel makes a 2 x 2 hole: (0, 0) opens
    // columns 0-1 of rows 0-1, and (3, 1) opens columns 6-7 of rows 2-3.
    Sized(4, 2, 8, 4);
    // Key pixels at (0, 0) and (3, 1) of the 4 x 2 design.
    Bmp("base.bmp", 4, 2, {kMagenta, kRed, kRed, kRed, kRed, kRed, kRed, kMagenta});
    // These looks have no key pixels, so the holes come from the base picture alone.
    for (const char* look : {"off.bmp", "on.bmp", "down.bmp"}) Bmp(look, 4, 2, kGreen);
  }
  platform::Form& window() { return screen().Window(); }
  std::vector<std::string> Shape() { return WindowShape(window()); }
  const std::vector<std::string> shaped = {"..######", "..######", "######..", "######.."};
};

TEST_F(WindowShapeTest, CutsAndThePictureShapeAddUpInEitherOrder) {
  // Right and bottom are exclusive and nothing is scaled: the cut 3,1,5,3 takes columns 3 and 4 of
  // rows 1 and 2.
  const std::vector<std::string> both = {"..######", "..#..###", "###..#..", "######.."};
  // A cut first, then the shape.
  window().ClearClip();
  CutWindowRect(window(), 3, 1, 5, 3);
  app().shell.enableclipping = true;
  ASSERT_TRUE(Load(kFourLooks));
  EXPECT_EQ(Shape(), both);
  // The shape first, then the cut.
  window().ClearClip();
  ASSERT_TRUE(Load(kFourLooks));
  EXPECT_EQ(Shape(), shaped);
  CutWindowRect(window(), 3, 1, 5, 3);
  EXPECT_EQ(Shape(), both);
}

TEST_F(WindowShapeTest, APictureWithoutKeyPixelsLeavesTheRegion) {
  Bmp("base.bmp", 4, 2, kRed);
  window().ClearClip();
  CutWindowRect(window(), 0, 0, 1, 1);
  const auto before = Shape();
  app().shell.enableclipping = true;
  ASSERT_TRUE(Load(kFourLooks));
  EXPECT_EQ(Shape(), before);
  // Without this the comparison above could pass on two uncut windows; the one-pixel cut must
  // really be there.
  EXPECT_EQ(before[0], ".#######");
}

TEST_F(WindowShapeTest, CutWindowRectEdgeCases) {
  struct Case { int l, t, r, b; std::vector<std::string> want; };
  // In the last case right - left would be 4294967294, too big for an int, so the edges must be
  // clamped before a width is taken.
  const Case cases[] = {
      {0, 0, 8, 1, {"........", "########", "########", "########"}},
      {-100, 2, 2, 1000, {"########", "########", "..######", "..######"}},  // clamped to the window
      {5, 1, 5, 3, {"########", "########", "########", "########"}},          // empty: nothing cut
      {6, 3, 2, 1, {"########", "########", "########", "########"}},          // reversed: nothing cut
      {-2147483647, -2147483647, 2147483647, 2147483647, {"........", "........", "........", "........"}},
  };
  for (const auto& c : cases) {
    // Cuts add up, so without this a case would still show the holes of those before it.
    window().ClearClip();
    CutWindowRect(window(), c.l, c.t, c.r, c.b);
    EXPECT_EQ(Shape(), c.want) << c.l << "," << c.t << "," << c.r << "," << c.b;
  }
}

}  // namespace
}  // namespace dw::test
