// Controls that draw themselves: a stretched image and rounded shapes.
#include <gtest/gtest.h>

#include "platform/forms/ImageControl.h"
#include "platform/pixels/PixelLoops.h"
#include "platform/forms/Shape.h"
#include "support/HeadlessPlatform.h"

namespace dw::platform {
namespace {

using test::HeadlessPlatform;

constexpr uint32_t kWhite = 0xFFFFFF;

TEST(ImageControlPaint, AStretchedPictureFillsTheControl) {
  HeadlessPlatform p(64, 64);
  Form& f = p.MakeForm(Rect{0, 0, 64, 64}, kWhite);
  // The 4 x 2 picture grows tenfold to 40 x 20, so the colours meet at x = 20; the probes at 2 and
  // 37 lie well inside each half, away from any mixing at the seam.
  Surface picture(4, 2, ArgbFromColour(0x0000FF));
  FillRect(picture, Rect{2, 0, 2, 2}, ArgbFromColour(0xFF0000));  // left half red, right half blue
  auto& stretched = f.Add<ImageControl>("imgStretched");
  stretched.SetStretch(true);
  stretched.SetBounds(0, 0, 40, 20);
  stretched.SetPicture(picture);
  EXPECT_EQ(stretched.Bounds().w, 40);
  EXPECT_EQ(p.FrameRgb(2, 18), 0xFF0000u);   // red as 0xRRGGBB
  EXPECT_EQ(p.FrameRgb(37, 18), 0x0000FFu);
  EXPECT_EQ(p.FrameRgb(45, 5), 0xFFFFFFu);   // nothing past the control

  auto& plain = f.Add<ImageControl>("imgPlain");
  // Without stretch the width of 40 set here gives way to the picture's 4 once it is assigned, so
  // x = 10 shows the form again.
  plain.SetBounds(0, 30, 40, 20);
  plain.SetPicture(picture);
  EXPECT_EQ(plain.Bounds().w, 4);  // takes the picture's size
  EXPECT_EQ(p.FrameRgb(1, 31), 0xFF0000u);
  EXPECT_EQ(p.FrameRgb(10, 31), 0xFFFFFFu);
}

TEST(ShapePaint, RoundedKindsCutTheirCornersAndSquareKindsDoNot) {
  struct Case { ShapeKind kind; int border; bool cornerPainted; };
  const Case cases[] = {{ShapeKind::Rectangle, 0, true},
                        {ShapeKind::RoundedRectangle, 0, false},
                        {ShapeKind::RoundedRectangle, 2, false},
                        {ShapeKind::RoundedSquare, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    HeadlessPlatform p(64, 64);
    Form& f = p.MakeForm(Rect{0, 0, 64, 64}, kWhite);
    auto& s = f.Add<Shape>("shp");
    s.SetKind(c.kind);
    s.SetFillSolid(true);
    s.SetFillColour(0x00FF00);
    s.SetBorderWidth(c.border);
    s.SetBorderColour(0x0000FF);
    // A square box lets RoundedSquare reach all four sides like the other kinds, so the same
    // probes serve each case; 59,59 is the last pixel inside.
    s.SetBounds(0, 0, 60, 60);
    EXPECT_EQ(p.FrameRgb(0, 0) != 0xFFFFFFu, c.cornerPainted);
    EXPECT_EQ(p.FrameRgb(59, 59) != 0xFFFFFFu, c.cornerPainted);
    EXPECT_EQ(p.FrameRgb(30, 30), 0x00FF00u);                           // the fill
    EXPECT_EQ(p.FrameRgb(0, 30), c.border ? 0xFF0000u : 0x00FF00u);      // the middle of a side
    EXPECT_EQ(p.FrameRgb(30, 0), c.border ? 0xFF0000u : 0x00FF00u);
    // With no border, c.border - 1 would be -1, outside the frame. For a border of 3, x = 2 is
    // still red and x = 3 is already fill.
    if (c.border) {
      EXPECT_EQ(p.FrameRgb(c.border, 30), 0x00FF00u);  // the border is as wide as asked
      EXPECT_EQ(p.FrameRgb(c.border - 1, 30), 0xFF0000u);
    }
  }
}

}  // namespace
}  // namespace dw::platform
