// The aspect-ratio modes as arithmetic: the cycles of both screen types and
// what they do with a mode from outside them, every mode's rectangle with
// its rounding (halves to even) and centring, and the proportional fit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/video/ZoomModes.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using platform::Rect;

std::vector<std::string> CaptionsFrom(int16_t mode, int16_t screentype, int steps) {
  std::vector<std::string> out;
  const Rect area{0, 0, 800, 480};
  for (int i = 0; i < steps; ++i) {
    mode = NextZoomMode(mode, screentype);
    out.push_back(ZoomModeIn(area, mode, screentype).caption);
  }
  return out;
}

TEST(ZoomModes, EachScreenTypeCyclesThroughItsCaptionsBackToFull) {
  EXPECT_THAT(CaptionsFrom(-1, 0, 6), ElementsAre("Full", "-16:9", "-2.35:1", "+16:9", "+2.35:1", "Full"));
  EXPECT_THAT(CaptionsFrom(-1, 1, 7), ElementsAre("Full", "-4:3", "-2.35:1", "+4:3", "+2.35:1", "Cut", "Full"));
  // Any screen type but 0 is a wide screen.
  EXPECT_THAT(CaptionsFrom(-1, 7, 7), ElementsAre("Full", "-4:3", "-2.35:1", "+4:3", "+2.35:1", "Cut", "Full"));
}

TEST(ZoomModes, AModeOutsideTheCycleStartsItAgainAtFull) {
  struct Case {
    int16_t mode;
    int16_t screentype;
    int16_t next;
  };
  const Case cases[] = {
      {4, 0, 0},    {5, 0, 0},  {4, 1, 5},   {5, 1, 0},       {6, 1, 0},
      {-7, 0, 0},   {-2, 1, 0}, {-1, 1, 0},  {INT16_MAX, 0, 0}, {INT16_MIN, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " on screen type " + std::to_string(c.screentype));
    EXPECT_EQ(NextZoomMode(c.mode, c.screentype), c.next);
  }
  // Asked for directly, a mode the cycle lacks is the whole area, "Full".
  const Rect area{10, 20, 800, 480};
  for (int16_t mode : {int16_t{-1}, int16_t{5}, int16_t{99}}) {
    const ZoomMode m = ZoomModeIn(area, mode, 0);
    EXPECT_EQ(m.caption, "Full");
    EXPECT_EQ(m.rect, area);
  }
}

TEST(ZoomModes, EveryModeHasItsRectangle) {
  struct Case {
    const char* label;
    Rect area;
    int16_t screentype;
    int16_t mode;
    Rect rect;
    bool zoomed;
  };
  const Rect wide{0, 0, 800, 480};
  const Case cases[] = {
      {"4:3 Full", wide, 0, 0, {0, 0, 800, 480}, false},
      // 800 / 1.77 = 451.98 -> 452, (480 - 452) / 2 = 14
      {"4:3 -16:9", wide, 0, 1, {0, 14, 800, 452}, false},
      // 800 / 2.35 = 340.4 -> 340, top 70
      {"4:3 -2.35:1", wide, 0, 2, {0, 70, 800, 340}, false},
      // 480 x 1.77 = 849.6 -> 850, centred: -25
      {"4:3 +16:9", wide, 0, 3, {-25, 0, 850, 480}, true},
      // 480 x 2.35 = 1128, left (800 - 1128) / 2 = -164
      {"4:3 +2.35:1", wide, 0, 4, {-164, 0, 1128, 480}, true},
      {"wide Full", wide, 1, 0, {0, 0, 800, 480}, false},
      // 800 / 1.33 = 601.5 -> 602 (nearest), left 99
      {"wide -4:3", wide, 1, 1, {99, 0, 602, 480}, false},
      {"wide -2.35:1 on a wide area", wide, 1, 2, {0, 70, 800, 340}, false},
      // 640 / 480 is under 1.4: 480 / 1.13 = 424.8 -> 425, top 27.5 -> 28 (even)
      {"wide -2.35:1 on a 4:3 area", {0, 0, 640, 480}, 1, 2, {0, 28, 640, 425}, false},
      // 800 x 1.33 = 1064, top (480 - 1064) / 2 = -292
      {"wide +4:3", wide, 1, 3, {0, -292, 800, 1064}, true},
      {"wide +2.35:1", wide, 1, 4, {-25, 0, 850, 480}, true},
      // 480 x 1.33 = 638.4 -> 638, top (480 - 638) / 2 = -79
      {"wide Cut", wide, 1, 5, {0, -79, 800, 638}, true},
      // The area's own corner carries through.
      {"wide -4:3 in the video window", {100, 60, 320, 240}, 1, 1, {140, 60, 241, 240}, false},
      // 320 / 1.77 = 180.8 -> 181, top 60 + 29.5 = 89.5 -> 90 (even)
      {"4:3 -16:9 in the video window", {100, 60, 320, 240}, 0, 1, {100, 90, 320, 181}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ZoomMode m = ZoomModeIn(c.area, c.mode, c.screentype);
    EXPECT_EQ(m.rect, c.rect);
    EXPECT_EQ(m.zoomed, c.zoomed);
  }
}

// Halves go to the even neighbour, not always up: 0.5 steps of centring
// land on the even pixel either side.
TEST(ZoomModes, HalvesRoundToTheEvenNeighbour) {
  // 801 / 1.33 = 602.3 -> 602; (801 - 602) / 2 = 99.5 -> 100
  EXPECT_EQ(ZoomModeIn({0, 0, 801, 480}, 1, 1).rect.x, 100);
  // 3 + (100 - 75) / 2 = 15.5 -> 16; 2 + 12.5 = 14.5 -> 14
  EXPECT_EQ(ZoomModeIn({3, 0, 100, 100}, 1, 1).rect.x, 16);
  EXPECT_EQ(ZoomModeIn({2, 0, 100, 100}, 1, 1).rect.x, 14);
}

TEST(ZoomModes, AnEmptyAreaKeepsItsPlaceInEveryMode) {
  for (int16_t screentype : {int16_t{0}, int16_t{1}}) {
    for (int16_t mode = 0; mode < ZoomModeCount(screentype); ++mode) {
      SCOPED_TRACE(std::to_string(screentype) + "/" + std::to_string(mode));
      for (const Rect area : {Rect{5, 6, 0, 0}, Rect{5, 6, 300, 0}, Rect{5, 6, 0, 200}}) {
        EXPECT_EQ(ZoomModeIn(area, mode, screentype).rect, area);
      }
    }
  }
}

TEST(ZoomModes, TheFitKeepsTheMovieShape) {
  struct Case {
    const char* label;
    Rect area;
    long width;
    long height;
    Rect fit;
  };
  const Case cases[] = {
      {"16:9 in 4:3 fills the width", {0, 0, 320, 240}, 320, 180, {0, 30, 320, 180}},
      {"4:3 in a wide area fills the height", {0, 0, 800, 480}, 160, 120, {80, 0, 640, 480}},
      {"exactly 4:3 in 4:3", {10, 20, 320, 240}, 640, 480, {10, 20, 320, 240}},
      // 480 x 1.33 = 638.4 -> 638, left 81
      {"1.33 in a wide area", {0, 0, 800, 480}, 133, 100, {81, 0, 638, 480}},
      // Wider than 4:3 but narrower than the area: a fit by width would
      // be 533 high and lose its top and bottom.
      {"3:2 in a wide area stays inside", {0, 0, 800, 480}, 300, 200, {40, 0, 720, 480}},
      {"2.35 in a wide area fills the width", {0, 0, 800, 480}, 470, 200, {0, 70, 800, 340}},
      // 240 x 90 / 160 = 135, left 100 + 92.5 -> 192 (even)
      {"tall in the video window", {100, 60, 320, 240}, 90, 160, {192, 60, 135, 240}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<Rect> fit = FitMovieInto(c.area, c.width, c.height);
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(*fit, c.fit);
  }
  // No picture, or no size known: nothing to fit.
  for (auto [w, h] : {std::pair{0L, 0L}, std::pair{320L, 0L}, std::pair{0L, 180L}, std::pair{-4L, 3L}})
    EXPECT_FALSE(FitMovieInto({0, 0, 320, 240}, w, h).has_value()) << w << "x" << h;
}

}  // namespace
}  // namespace dw::test
