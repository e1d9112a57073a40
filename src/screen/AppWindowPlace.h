#pragma once
// Where a screen's program rectangle lies on the display: its A line
// ("code,x,y,w,h" in design pixels) scaled by the shown size over the design
// size (halves to even) and moved by the screen's position.
#include "platform/pixels/Rect.h"

namespace dw {

class SkinForm;

// Raises std::invalid_argument for fewer than five fields or a design size
// of 0, std::out_of_range for a place past 32 bits.
platform::Rect AppWindowPlace(const SkinForm& screen);

}  // namespace dw
