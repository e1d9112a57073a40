#pragma once
// Item lines that change the screen's window itself: "C" cuts a rectangle
// out of its shape, "V" sets its opacity.
#include <string>

namespace dw {

class SkinForm;

// C,left,top,width,height in design pixels: that rectangle, scaled to the
// shown size, becomes a hole in the window through which touches reach
// what lies below. Holes add to the shape the picture gave the window. A
// field that is not a whole number, or no design size, cuts nothing.
void ApplyCutLine(SkinForm& screen, const std::string& line);

// V,percent: 100 or more opaque, below that see-through with an alpha of
// percent x 255 / 100. A value below 0 leaves the window as it was, with a
// warning in the log.
void ApplyOpacityLine(SkinForm& screen, const std::string& line);

}  // namespace dw
