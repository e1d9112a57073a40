/*
 * Holds a control's picture and paints it at the control's bounds, reporting a new picture or
 * stretch setting through Changed().
 */
#include "platform/ImageControl.h"

#include "platform/PixelLoops.h"

namespace dw::platform {

void ImageControl::SetPicture(Surface picture) {
  picture_ = std::move(picture);
  // The position stays; the size is read from picture_ because the argument has been moved from.
  if (!stretch_) SetBounds(Bounds().x, Bounds().y, picture_.Width(), picture_.Height());
  Changed();
}

void ImageControl::SetStretch(bool on) {
  stretch_ = on;
  Changed();
}

void ImageControl::Paint(Surface& target) const {
  const Rect r = Bounds();
  CopyRect(picture_, Rect{0, 0, r.w, r.h}, target, r.x, r.y);
}

}  // namespace dw::platform
