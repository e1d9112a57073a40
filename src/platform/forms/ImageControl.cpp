/*
 * Holds one picture and draws it into a target surface at the control's bounds, copied as it is or
 * scaled.
 */
#include "platform/forms/ImageControl.h"

#include "platform/pixels/Blit.h"
#include "platform/pixels/PixelLoops.h"

namespace dw::platform {

void ImageControl::SetPicture(Surface picture) {
  picture_ = std::move(picture);
  if (!stretch_) SetBounds(Bounds().x, Bounds().y, picture_.Width(), picture_.Height());
  Changed();
}

void ImageControl::SetStretch(bool on) {
  stretch_ = on;
  Changed();
}

void ImageControl::Paint(Surface& target) const {
  const Rect r = Bounds();
  // A stretched picture already at the control's size needs no scaling and takes the plain copy
  // below.
  if (stretch_ && (r.w != picture_.Width() || r.h != picture_.Height())) {
    platform::Stretch(target, r, picture_, Rect{0, 0, picture_.Width(), picture_.Height()}, StretchMode::Smooth);
    return;
  }
  CopyRect(picture_, Rect{0, 0, r.w, r.h}, target, r.x, r.y);
}

}  // namespace dw::platform
