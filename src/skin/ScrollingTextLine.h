#pragma once
// The "R" line of a skin: the screen's scrolling text, the scrolling label
// of index 0 into which the browser list previews a text file.
//
//   R,left,top,width,height,red,green,blue,-,-,-,font size,"font[:B]"
//
// Exactly 13 fields; place and font size in design pixels.
#include <string>

namespace dw {

class SkinForm;

// The first line of a screen makes the label (hidden until the screen is
// shown); every line sets each property it can read, so the last line wins
// property by property. A field that does not read leaves only its own
// property; a colour part that does not read leaves the whole colour.
void ApplyScrollingTextLine(SkinForm& screen, const std::string& line);

}  // namespace dw
