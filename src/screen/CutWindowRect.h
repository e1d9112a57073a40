#pragma once
// Cuts a rectangle out of a window's shape ("C" lines of a skin).
#include "platform/forms/Form.h"

namespace dw {

// Removes (left, top)-(right, bottom), in window coordinates, from the
// window's current region (its whole rectangle when it has none). Cuts and
// the picture shape add up in any order.
void CutWindowRect(platform::Form& window, int left, int top, int right, int bottom);

}  // namespace dw
