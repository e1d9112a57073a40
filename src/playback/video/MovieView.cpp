/*
 * Keeps the movie's last frame in a surface of its own and copies it to the target when painted.
 * Code that draws a frame writes into Picture() and then calls FrameDrawn so the form composes
 * that rectangle again.
 */
#include "playback/video/MovieView.h"

#include "platform/forms/Form.h"
#include "platform/pixels/PixelLoops.h"

namespace dw {

bool MovieView::Place(int x, int y, int width, int height) {
  try {
    // Built apart first, so running out of memory leaves the old picture and bounds untouched.
    platform::Surface fresh(width, height, 0xFF000000u);
    picture_ = std::move(fresh);
  } catch (const platform::OutOfDrawingMemory&) {
    return false;
  }
  // Named with its class because the override here calls Place and would recurse.
  Control::SetBounds(x, y, width, height);
  Owner().Refresh(Bounds());
  return true;
}

void MovieView::SetBounds(int x, int y, int w, int h) {
  // A failed resize keeps the old place and picture.
  (void)Place(x, y, w, h);
}

void MovieView::Clear() {
  picture_.Fill(0xFF000000u);
  FrameDrawn();
}

void MovieView::FrameDrawn() { Owner().Refresh(Bounds()); }

bool MovieView::ReachesScreen() const { return Visible() && Owner().Visible(); }

void MovieView::Paint(platform::Surface& target) const {
  const platform::Rect b = Bounds();
  platform::CopyRect(picture_, picture_.Bounds().Intersect({0, 0, b.w, b.h}), target, b.x, b.y);
}

std::optional<platform::ConstSurfaceView> MovieView::CoveringPixels() const {
  if (picture_.Width() != Bounds().w || picture_.Height() != Bounds().h) return std::nullopt;
  return picture_.View();
}

}  // namespace dw
