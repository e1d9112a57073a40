#pragma once
// The picture line ("IMG"), drawn into a layer of the screen while it is
// being loaded, and the idle line ("IDL"), the screen's idle time.
#include <cstdint>
#include <optional>
#include <string>

namespace dw {

class SkinForm;

// IMG,left,top,width,height,"picture"[,layer[,blit mode]]: the picture is
// drawn now, so later lines draw over it. The layer is OFF, DOWN, ON,
// EMPTY or OUT (any case, not trimmed; anything else OUT); the blit mode
// the key colour &HFF00FF (the default) or a plain copy &HCC0020. A name
// beginning with "/" or holding ":\" is a full path; any other is taken in
// the skin folder. A picture that does not load draws nothing.
void ApplyPictureLine(SkinForm& screen, const std::string& line);

// IDL,seconds: the idle time, read as a number; one that does not fit 16
// bits leaves it unchanged.
void ApplyIdleLine(SkinForm& screen, const std::string& line);

// Field 1 of an idle or timer line read as a number (0 for text that does
// not begin with one), rounded; nothing when the line has no field 1 or the
// number does not fit 16 bits.
std::optional<int16_t> SecondsField(const std::string& line);

}  // namespace dw
