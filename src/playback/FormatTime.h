#pragma once
// The clock text of the player's and the video's time and length labels.
#include <cstdint>
#include <string>

namespace dw {

// "mm:ss", or "hh:mm:ss" from one hour on (hours take as many digits as
// they need). Each field keeps the sign of the seconds, so -5 gives
// "-01:-05". An hour count above 32767 is left out of the text.
std::string FormatTime(int32_t seconds);

}  // namespace dw
