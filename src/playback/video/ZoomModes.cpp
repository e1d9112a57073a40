#include "playback/video/ZoomModes.h"

#include <cmath>

namespace dw {
namespace {

constexpr int kNarrowModes = 5;
constexpr int kWideModes = 6;
// An area wider than this shows 2.35:1 at its full width on a wide screen.
constexpr double kWideAreaRatio = 1.4;

// Halves go to the even neighbour (the default rounding of the FPU).
int Rnd(double x) { return static_cast<int>(std::nearbyint(x)); }

// Full width, height given, centred vertically.
platform::Rect FullWidth(const platform::Rect& area, int height) {
  return platform::Rect{area.x, Rnd(area.y + (area.h - height) / 2.0), area.w, height};
}

// Full height, width given, centred horizontally.
platform::Rect FullHeight(const platform::Rect& area, int width) {
  return platform::Rect{Rnd(area.x + (area.w - width) / 2.0), area.y, width, area.h};
}

ZoomMode NarrowScreenMode(const platform::Rect& a, int16_t mode) {
  switch (mode) {
    case 1: return {"-16:9", FullWidth(a, Rnd(a.w / 1.77)), false};
    case 2: return {"-2.35:1", FullWidth(a, Rnd(a.w / 2.35)), false};
    case 3: return {"+16:9", FullHeight(a, Rnd(a.h * 1.77)), true};
    case 4: return {"+2.35:1", FullHeight(a, Rnd(a.h * 2.35)), true};
    default: return {"Full", a, false};
  }
}

ZoomMode WideScreenMode(const platform::Rect& a, int16_t mode) {
  switch (mode) {
    case 1: return {"-4:3", FullHeight(a, Rnd(a.w / 1.33)), false};
    case 2: {
      const bool wideArea = a.h > 0 && static_cast<double>(a.w) / a.h > kWideAreaRatio;
      return {"-2.35:1", FullWidth(a, wideArea ? Rnd(a.w / 2.35) : Rnd(a.h / 1.13)), false};
    }
    case 3: return {"+4:3", FullWidth(a, Rnd(a.w * 1.33)), true};
    case 4: return {"+2.35:1", FullHeight(a, Rnd(a.h * 1.77)), true};
    case 5: return {"Cut", FullWidth(a, Rnd(a.h * 1.33)), true};
    default: return {"Full", a, false};
  }
}

}  // namespace

int ZoomModeCount(int16_t screentype) { return screentype == 0 ? kNarrowModes : kWideModes; }

int16_t NextZoomMode(int16_t mode, int16_t screentype) {
  const int next = int{mode} + 1;
  return static_cast<int16_t>(next < 0 || next >= ZoomModeCount(screentype) ? 0 : next);
}

ZoomMode ZoomModeIn(const platform::Rect& area, int16_t mode, int16_t screentype) {
  if (mode < 0 || mode >= ZoomModeCount(screentype)) mode = 0;
  ZoomMode chosen = screentype == 0 ? NarrowScreenMode(area, mode) : WideScreenMode(area, mode);
  // An empty area has no shape to work from: the mode shows it as it is.
  if (area.w <= 0 || area.h <= 0) chosen.rect = area;
  return chosen;
}

std::optional<platform::Rect> FitMovieInto(const platform::Rect& area, long movieWidth, long movieHeight) {
  if (movieWidth <= 0 || movieHeight <= 0) return std::nullopt;
  if (area.w <= 0 || area.h <= 0) return area;
  // A picture wider than the area fills its width, any other its height,
  // so the whole picture stays inside the area whatever the area's shape.
  const double shape = static_cast<double>(movieWidth) / static_cast<double>(movieHeight);
  const double areaShape = static_cast<double>(area.w) / static_cast<double>(area.h);
  if (shape > areaShape) return FullWidth(area, Rnd(area.w * static_cast<double>(movieHeight) / movieWidth));
  return FullHeight(area, Rnd(area.h * static_cast<double>(movieWidth) / movieHeight));
}

}  // namespace dw
