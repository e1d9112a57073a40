#pragma once
// The gesture window: it follows a finger drawn across a screen and decides
// whether the stroke is a gesture. This base is the window of a program that
// has not installed the real one (SnapshotOverlay): never shown, never
// holding a stroke.
namespace dw {

class GestureOverlay {
 public:
  virtual ~GestureOverlay() = default;
  // The overlay (a still or a gesture trail) is on the screen.
  virtual bool Visible() const { return false; }
  // The stroke under way, or the one just ended, moved more than 60 pixels
  // from where it began.
  virtual bool Valid() const { return false; }
};

}  // namespace dw
