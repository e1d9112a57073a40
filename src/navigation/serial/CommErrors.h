#pragma once
// The last-failure record of the serial ports.
#include <cstdint>
#include <string>

#include "navigation/serial/SerialState.h"

namespace dw {

// The system's message for an error code: at most 255 characters, cut at
// the first NUL and trimmed of blanks.
std::string GetSystemErrorText(int32_t code);

// Records code (the failed call's error) with source and the code's text
// in CommLastError; answers code.
int32_t SetCommError(const std::string& source, int32_t code);

// The same, with the port's line-error flags (taken, so they count afresh)
// added to the text: "  COMM Error Flags = " and the flags in upper-case
// hexadecimal.
int32_t SetCommErrorEx(const std::string& source, int32_t code, CommPortState& port);

}  // namespace dw
