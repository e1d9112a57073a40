/*
 * Draws one row icon, passing over a hidden one and one whose picture or place has no area.
 */
#include "touchlist/RowIcon.h"

#include "platform/pixels/Blit.h"

namespace dw {

void RowIcon::Paint(platform::Surface& target) const {
  if (!Visible || Picture.Width() <= 0 || Picture.Height() <= 0 || Bounds.w <= 0 || Bounds.h <= 0) return;
  platform::ColourKeyBlit(target, Bounds, Picture, platform::Rect{0, 0, Picture.Width(), Picture.Height()},
                          platform::kKeyRgb, platform::StretchMode::Smooth);
}

}  // namespace dw
