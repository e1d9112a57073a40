/*
 * Keeps a control's own pixel surface in step with its bounds: a resize rebuilds the surface,
 * autosize fits the bounds to the surface instead, and Paint copies the surface to the target.
 */
#include "platform/forms/PictureBox.h"

#include "platform/pixels/PixelLoops.h"

namespace dw::platform {

void PictureBox::SetPicture(Surface picture) {
  picture_ = std::move(picture);
  if (autoSize_) Control::SetBounds(Bounds().x, Bounds().y, picture_.Width(), picture_.Height());
  Changed();
}

void PictureBox::SetAutoSize(bool on) {
  autoSize_ = on;
  if (on) Control::SetBounds(Bounds().x, Bounds().y, picture_.Width(), picture_.Height());
}

void PictureBox::Cls() {
  picture_.Fill(ArgbFromColour(back_));
  Changed();
}

void PictureBox::SetBounds(int x, int y, int w, int h) {
  Control::SetBounds(x, y, w, h);
  const Rect r = Bounds();
  if (r.w == picture_.Width() && r.h == picture_.Height()) return;
  Surface next(r.w, r.h);
  next.Fill(ArgbFromColour(back_));
  // The old picture stays at the top left: growing from 100 to 120 wide leaves a 20 wide strip of
  // back colour at the right.
  CopyRect(picture_, Rect{0, 0, picture_.Width(), picture_.Height()}, next, 0, 0);
  picture_ = std::move(next);
}

void PictureBox::Paint(Surface& target) const {
  const Rect r = Bounds();
  CopyRect(picture_, Rect{0, 0, r.w, r.h}, target, r.x, r.y);
}

}  // namespace dw::platform
