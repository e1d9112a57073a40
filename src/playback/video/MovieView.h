#pragma once
// The picture control a movie is drawn into: a rectangle of the video form
// holding the movie's last frame at the control's own size. It covers its
// rectangle with its own pixels, so the form beneath is not painted again
// for every frame.
#include <optional>

#include "platform/forms/Control.h"

namespace dw {

class MovieView : public platform::Control {
 public:
  using Control::Control;

  // The frame's pixels, Bounds()' size once placed.
  platform::Surface& Picture() { return picture_; }
  const platform::Surface& Picture() const { return picture_; }

  // Moves the control and gives it a black picture of the new size; false,
  // with nothing changed, when the drawing-memory budget cannot take it.
  bool Place(int x, int y, int width, int height);
  // Black again (the movie was closed).
  void Clear();
  // Marks the control's rectangle, and only it, to be composed again after
  // a frame was drawn into Picture().
  void FrameDrawn();
  // Whether what the control shows reaches the screen: it and its form are
  // shown. (Not "Showing": that is Control's hook run as a control is shown.)
  bool ReachesScreen() const;

  void SetBounds(int x, int y, int w, int h) override;
  void Paint(platform::Surface& target) const override;
  std::optional<platform::ConstSurfaceView> CoveringPixels() const override;
  bool TakesFocus() const override { return false; }

 private:
  platform::Surface picture_;
};

}  // namespace dw
