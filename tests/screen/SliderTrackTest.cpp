// The one mapping between pointer places and slider values, and the
// thumb's place for a value, at scale 1 and scaled.
#include <gtest/gtest.h>

#include "screen/SliderTrack.h"

namespace dw {
namespace {

// Top and height form the track of a vertical slider; the fixed left and width are just its
// breadth.
SliderItem Vertical(int32_t top, int32_t height, int32_t thumb) {
  return SliderItem{.Left = 10, .Top = top, .Width = 20, .Height = height, .Vertical = true, .ThumbSize = thumb};
}
// Vertical is not named and keeps its default, so the track runs along left and width.
SliderItem Horizontal(int32_t left, int32_t width, int32_t thumb) {
  return SliderItem{.Left = left, .Top = 10, .Width = width, .Height = 20, .ThumbSize = thumb};
}

// W and H are the shown size, OW and OH the design size. The place p is in shown pixels, while the
// slider is given in design units. An empty value means that no answer can be given.
struct PlaceCase {
  const char* name;
  SliderItem slider;
  int32_t W, OW, H, OH;
  double p;
  std::optional<int32_t> value;
};

class PlaceToValue : public ::testing::TestWithParam<PlaceCase> {};

// A place outside the track gives a value below 0 or above 65536, so a caller that needs the range
// has to clamp it.
TEST_P(PlaceToValue, GivesTheValueUnclamped) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(SliderTrack(c.slider, c.W, c.OW, c.H, c.OH).Value(c.p), c.value);
}

// A horizontal value is (p - start) / length * 65536, and a vertical one counts up from the bottom
// edge. Ten below a track of 100..300 gives -10 / 200 * 65536 = -3276.8, so -3277. In
// HorizontalScaled, (700 - 400) / 400 gives 49152. HugeRatio would come to about 6.5e13, too large
// for the 32-bit result, so it has no value. The names become parts of test names and must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceToValue,
    ::testing::Values(PlaceCase{"VerticalTop", Vertical(100, 200, 10), 800, 800, 480, 480, 100, 65536},
                      PlaceCase{"VerticalBottom", Vertical(100, 200, 10), 800, 800, 480, 480, 300, 0},
                      PlaceCase{"VerticalMiddle", Vertical(100, 200, 10), 800, 800, 480, 480, 200, 32768},
                      PlaceCase{"VerticalTenBelow", Vertical(100, 200, 10), 800, 800, 480, 480, 310, -3277},
                      PlaceCase{"VerticalTenAbove", Vertical(100, 200, 10), 800, 800, 480, 480, 90, 68813},
                      PlaceCase{"HorizontalLeft", Horizontal(100, 200, 10), 800, 800, 480, 480, 100, 0},
                      PlaceCase{"HorizontalRight", Horizontal(100, 200, 10), 800, 800, 480, 480, 300, 65536},
                      PlaceCase{"HorizontalTenLeft", Horizontal(100, 200, 10), 800, 800, 480, 480, 90, -3277},
                      // Shown at twice the design size: the track is 400..800.
                      PlaceCase{"HorizontalScaled", Horizontal(200, 200, 10), 1600, 800, 480, 480, 700, 49152},
                      PlaceCase{"VerticalScaled", Vertical(50, 100, 10), 800, 800, 960, 480, 200, 32768},
                      // Halves go to the even neighbour: 1 px of 131072ths.
                      PlaceCase{"HalfToEven", Horizontal(0, 131072, 0), 800, 800, 480, 480, 1, 0},
                      PlaceCase{"HalfToEvenUp", Horizontal(0, 131072, 0), 800, 800, 480, 480, 3, 2},
                      PlaceCase{"NoDesignWidth", Horizontal(100, 200, 10), 800, 0, 480, 480, 150, std::nullopt},
                      PlaceCase{"NoDesignHeight", Vertical(100, 200, 10), 800, 800, 480, 0, 150, std::nullopt},
                      PlaceCase{"ZeroLength", Horizontal(100, 0, 10), 800, 800, 480, 480, 150, std::nullopt},
                      PlaceCase{"HugeRatio", Horizontal(0, 1, 0), 800, 800, 480, 480, 1e9, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The thumb moves over the track length less its own size, here 100 - 20 = 80. A vertical value of
// 32768 is halfway, at 40, and -6554 is a tenth below the bottom place: 80 + 8 = 88. At scale 2
// the thumb size is scaled too: 20 + (200 - 40) / 2 = 100.
TEST(SliderTrack, TheThumbStandsWhereTheValueSays) {
  struct Case {
    SliderItem slider;
    int32_t W, OW, H, OH;
    int32_t v;
    int32_t place;
  } cases[] = {
      {Vertical(0, 100, 20), 800, 800, 480, 480, 32768, 40},
      {Vertical(0, 100, 20), 800, 800, 480, 480, 65536, 0},   // touches the top
      {Vertical(0, 100, 20), 800, 800, 480, 480, 0, 80},      // top at y + height - thumb
      {Vertical(0, 100, 20), 800, 800, 480, 480, -6554, 88},  // below the track: not clamped
      {Vertical(10, 100, 20), 800, 800, 960, 480, 32768, 100},
      {Horizontal(100, 200, 20), 800, 800, 480, 480, 32768, 190},
      {Horizontal(100, 200, 20), 800, 800, 480, 480, 65536, 280},
      {Horizontal(100, 200, 20), 1600, 800, 480, 480, 0, 200},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SliderTrack(c.slider, c.W, c.OW, c.H, c.OH).ThumbPlace(c.v), c.place)
        << c.slider.Vertical << " " << c.v;
  // A vertical slider needs just the heights for its place, yet a missing design width still
  // leaves it without one.
  EXPECT_EQ(SliderTrack(Vertical(0, 100, 20), 800, 0, 480, 480).ThumbPlace(100), std::nullopt);
}

// Pixels gives left, top, right and bottom edges, each scaled first and then rounded: the right
// edge is (3 + 10) * 1.25 = 16.25, so 16.
TEST(SliderTrack, PixelsAndBreadthAreScaledAndRounded) {
  const SliderTrack t(SliderItem{.Left = 3, .Top = 5, .Width = 10, .Height = 7, .Vertical = true}, 1000, 800, 600,
                      480);
  // Scale 1.25: 3.75 -> 4, 6.25 -> 6, 16.25 -> 16, 15 -> 15.
  EXPECT_EQ(t.Pixels(), (WorkRectangle{4, 6, 16, 15}));
  EXPECT_EQ(t.Breadth(), 12);  // 12.5 to the even 12
  // Start, Length and Offset stay unrounded, so rounding errors do not build up before the final
  // value is formed.
  EXPECT_EQ(t.Start(), 6.25);
  EXPECT_EQ(t.Length(), 8.75);
  EXPECT_EQ(t.Offset(10), 5.0);  // from the bottom edge at 15
  // With a design width of 0 there is no scale, so there is no rectangle either.
  EXPECT_EQ(SliderTrack(SliderItem{}, 1, 0, 1, 1).Pixels(), std::nullopt);
}

}  // namespace
}  // namespace dw
