#include "draw/GestureTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shell/App.h"

namespace dw {
namespace {

// Farther than this from the start, the stroke shows.
constexpr int64_t kDrawDistance = 10;
// Farther than this, it counts as a gesture.
constexpr int64_t kValidDistance = 60;
// The left edge of the display is left to the system.
constexpr int32_t kLeftEdge = 2;
// About one stamp every this many pixels.
constexpr double kStampSpacing = 20;

int64_t Distance(int32_t a, int32_t b) { return std::llabs(static_cast<int64_t>(a) - b); }

// Halves to even (the rounding mode in force by default).
int64_t RoundEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

}  // namespace

std::vector<StrokePoint> TrailStamps(StrokePoint p, StrokePoint q) {
  const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
  int64_t n = std::max(RoundEven(std::fabs(dx) / kStampSpacing), RoundEven(std::fabs(dy) / kStampSpacing));
  if (n == 0) n = 1;
  const int64_t sx = RoundEven(dx / static_cast<double>(n)), sy = RoundEven(dy / static_cast<double>(n));
  std::vector<StrokePoint> stamps;
  stamps.reserve(static_cast<size_t>(n));
  int64_t x = p.x, y = p.y;
  for (int64_t i = 0; i < n; ++i, x += sx, y += sy) stamps.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
  return stamps;
}

void GestureTracker::Tick(const GestureInput& input, GestureSurface& surface) {
  if (recognizing_) return;
  bool& usedUp = app().draw.PressUsedUp;
  if (usedUp) {
    if (input.held) return;
    usedUp = false;
  }
  if (input.held) {
    if (input.absoluteX < kLeftEdge) return;
    Held(input.point, surface);
  } else {
    Released(surface);
  }
}

void GestureTracker::Held(StrokePoint current, GestureSurface& surface) {
  if (!strokeStarted_) {
    startPoint_ = strokePoints_[0] = current;
    pointCount_ = 1;
    valid_ = false;
  }
  strokeStarted_ = true;
  releaseTicks_ = 0;
  const int64_t dx = Distance(startPoint_.x, current.x), dy = Distance(startPoint_.y, current.y);
  if (dx > kValidDistance || dy > kValidDistance) valid_ = true;
  if (dx > kDrawDistance || dy > kDrawDistance) {
    // The zone test is made once a stroke, where it first leaves the start.
    if (!strokeDrawing_ && !surface.InNoGestureZone(current)) {
      app().draw.GestureShown = true;
      surface.ShowOverlay();
    }
    strokeDrawing_ = true;
  }
  if (!surface.OverlayVisible() || !strokeDrawing_) return;
  if (pointCount_ >= kMaxPoints) return;
  strokePoints_[static_cast<size_t>(pointCount_++)] = current;
  if (pointCount_ <= 1) return;
  for (const StrokePoint& stamp : TrailStamps(strokePoints_[static_cast<size_t>(pointCount_ - 2)], current))
    surface.Stamp(stamp);
}

void GestureTracker::Released(GestureSurface& surface) {
  if (!strokeDrawing_) {
    strokeStarted_ = false;
    return;
  }
  if (++releaseTicks_ < kReleaseTicks) return;
  // The stroke resets however the command ends, a throw included.
  struct Reset {
    GestureTracker& t;
    GestureSurface& s;
    ~Reset() {
      t.recognizing_ = false;
      t.EndStroke(s);
    }
  } reset{*this, surface};
  if (surface.OverlayVisible() && valid_) {
    recognizing_ = true;
    surface.Recognize(Points());
  }
}

void GestureTracker::EndStroke(GestureSurface& surface) {
  releaseTicks_ = 0;
  pointCount_ = 0;
  strokeDrawing_ = false;
  app().draw.GestureShown = false;
  surface.HideOverlay();
}

}  // namespace dw
