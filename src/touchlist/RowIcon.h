#pragma once
// One row icon of a touch list in the label display modes: a picture
// stretched to its place on the list's surface. Its Tag names what it shows:
// the item type whose standard picture it holds, the full path of a cover
// picture, or "" while hidden.
#include <string>

#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"

namespace dw {

struct RowIcon {
  platform::Rect Bounds;  // in the list's pixels
  bool Visible = false;
  std::string Tag;
  platform::Surface Picture;

  // Draws the picture stretched over Bounds, magenta left out.
  void Paint(platform::Surface& target) const;
};

}  // namespace dw
