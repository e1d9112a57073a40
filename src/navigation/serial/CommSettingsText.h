#pragma once
// Reads a port's settings text, such as "baud=4800 parity=N data=8 stop=1".
#include <string_view>

#include "navigation/serial/SerialDevice.h"

namespace dw {

// Applies the words of text to line: "baud=" a speed in bits per second,
// "parity=" N, E, O, M or S, "data=" 5 to 8, "stop=" 1, 1.5 or 2; the
// flow-control words "to", "xon", "odsr", "octs", "idsr" (on or off),
// "dtr" (on, off or hs) and "rts" (on, off, hs or tg) are understood and
// change nothing, since a port always runs without flow control. Words are
// parted by blanks, keys and values read without regard to case, and a
// value not given keeps line's. Answers 0, or EINVAL for any other word or
// value (line is then unchanged).
int BuildLineSettings(std::string_view text, LineSettings& line);

}  // namespace dw
