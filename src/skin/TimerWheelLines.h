#pragma once
// The "T" lines of a skin: the screen timer, the jog wheel and text boxes,
// told apart in that order.
//
//   TMR,seconds                 the period of the screen's "TIMER" event
//   T,left,top,width,height,<nine press commands>,<nine hold commands>
//                               exactly 23 fields: the jog wheel
//   anything else               a text box; on the GPS location screen a
//                               button and a label instead
#include <string>

namespace dw {

class SkinForm;

// The skin file name (any case) says which screen the line belongs to.
void ApplyTLine(SkinForm& screen, const std::string& skinFile, const std::string& line);

}  // namespace dw
