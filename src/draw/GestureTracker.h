#pragma once
// Follows a finger held on the main menu's area tick by tick: once it has
// moved more than 10 pixels (outside a no-gesture zone) the overlay comes
// up and the stroke is traced on it; 20 ticks after the release the stroke
// is recognised, when it moved more than 60 pixels, and the overlay goes.
// A press another window used up (the one that closed the error screen) is
// not followed until it is released.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "draw/GestureStroke.h"

namespace dw {

// What one tick sees of the pointer.
struct GestureInput {
  StrokePoint point;      // relative to the main menu's area
  int32_t absoluteX = 0;  // on the display
  bool held = false;      // left button down inside the area, Shift up
};

// What the tracker asks of the window it draws on.
class GestureSurface {
 public:
  virtual ~GestureSurface() = default;
  virtual bool InNoGestureZone(StrokePoint point) = 0;
  // Covers the area with a still of it and raises the overlay.
  virtual void ShowOverlay() = 0;
  virtual bool OverlayVisible() const = 0;
  virtual void HideOverlay() = 0;
  // One stamp of the trail brush centred on the point.
  virtual void Stamp(StrokePoint centre) = 0;
  // Runs the command the stroke draws, if any.
  virtual void Recognize(std::span<const StrokePoint> points) = 0;
};

// Where the trail from p to q is stamped: about every 20 pixels, from p up
// to one step short of q (q opens the next segment).
std::vector<StrokePoint> TrailStamps(StrokePoint p, StrokePoint q);

class GestureTracker {
 public:
  // Recording stops here; the rest of the stroke is followed but not kept.
  static constexpr int16_t kMaxPoints = 200;
  // Released ticks before a stroke ends.
  static constexpr int16_t kReleaseTicks = 20;

  void Tick(const GestureInput& input, GestureSurface& surface);

  // The stroke under way, or the last one, moved more than 60 pixels.
  bool Valid() const { return valid_; }
  int16_t PointCount() const { return pointCount_; }
  std::span<const StrokePoint> Points() const { return {strokePoints_.data(), static_cast<size_t>(pointCount_)}; }

 private:
  void Held(StrokePoint current, GestureSurface& surface);
  void Released(GestureSurface& surface);
  void EndStroke(GestureSurface& surface);

  std::array<StrokePoint, kMaxPoints + 1> strokePoints_{};
  int16_t pointCount_ = 0;
  StrokePoint startPoint_;
  bool strokeStarted_ = false;
  bool strokeDrawing_ = false;
  int16_t releaseTicks_ = 0;
  bool valid_ = false;
  // The gesture's command is running: ticks it lets through return at once,
  // so a stroke is never recognised twice.
  bool recognizing_ = false;
};

}  // namespace dw
