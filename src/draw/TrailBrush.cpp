/*
 * Holds the picture that trails are drawn with and blends copies of it onto a target. Load settles
 * on one picture, the skin's or the drawn ball, and derives the blending bitmap from it. Stamp
 * paints that bitmap but takes its box from the picture, so the two must be replaced together.
 */
#include "draw/TrailBrush.h"

#include <algorithm>
#include <cmath>

#include "platform/pictures/Picture.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"

namespace dw {
namespace {

constexpr uint32_t kBlack = 0x000000;  // a Windows colour value

// Halves to even; positions this far out never reach a window anyway.
int RoundToPixel(double v) { return platform::ClampToInt(static_cast<int64_t>(num::RoundHalfEven(v).value_or(0))); }

}  // namespace

platform::Surface BuiltInBall() {
  constexpr int kSide = TrailBrush::kBuiltInSide;
  // With a side of 40 the centre is 19.5, between pixels 19 and 20, and the radius is 19.5 too.
  constexpr double kCentre = (kSide - 1) / 2.0, kRadius = kSide / 2.0 - 0.5;
  // The highlight sits up and left of the centre.
  constexpr double kLightX = kCentre - 6, kLightY = kCentre - 6, kReach = kRadius * 1.6;
  platform::Surface ball(kSide, kSide, 0xFF000000u);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (std::hypot(x - kCentre, y - kCentre) > kRadius) continue;
      const double light = std::clamp(1.0 - std::hypot(x - kLightX, y - kLightY) / kReach, 0.0, 1.0);
      // Never black inside the ball: black is the see-through colour.
      const auto red = static_cast<uint32_t>(70 + 185 * light);
      // The fourth power keeps the gleam small: light 0.5 gives red 162 but white only 12.
      const auto white = static_cast<uint32_t>(std::pow(light, 4) * 200);
      ball.Row(y)[x] = 0xFF000000u | red << 16 | white << 8 | white;
    }
  }
  return ball;
}

void TrailBrush::Load(const std::string& skinFolder) {
  brushPicture_ = BuiltInBall();
  if (!skinFolder.empty()) {
    // The name is appended without a separator, so the folder must bring its own.
    if (const auto file = paths::Resolve(skinFolder + "Gestures.bmp"); file && paths::FileExists(*file)) {
      platform::PictureLoad loaded = platform::LoadPicture(*file, platform::PictureMode::KeyColour);
      if (loaded.Ok() && loaded.picture.Width() > 0 && loaded.picture.Height() > 0)
        brushPicture_ = std::move(loaded.picture);
    }
  }
  trail_.CreateFromPicture(brushPicture_);
  trail_.SetAlpha(255);
  trail_.SetColourTransparent(kBlack);
}

platform::Rect TrailBrush::Stamp(platform::Hdc target, StrokePoint centre) const {
  const double halfW = BoxWidth() / 2.0, halfH = BoxHeight() / 2.0;
  const int left = RoundToPixel(centre.x - halfW), top = RoundToPixel(centre.y - halfH);
  // Each edge is rounded by itself: a box 45 wide centred on 100 runs from 78 (77.5) to 122
  // (122.5), so it is reported as 44 wide.
  const int right = RoundToPixel(centre.x + halfW), bottom = RoundToPixel(centre.y + halfH);
  trail_.AlphaPaintPicture(target, left, top, -1, -1, 0, 0, kStampAlpha);
  return platform::Rect{left, top, right - left, bottom - top};
}

}  // namespace dw
