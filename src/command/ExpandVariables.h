#pragma once
// "$name$" references in command texts.
#include <string>

namespace dw {

// Replaces, left to right, each "$name$" by the value of the variable name
// (any letter case); a name without a variable gives nothing, a "$" without
// a closing "$" stays. Values are not searched again. Once a value would
// make the text longer than 4 MiB, that reference and the rest stay as
// written, so values that name themselves cannot grow a text without end.
// Answers the text.
std::string& ExpandVariables(std::string& text);

}  // namespace dw
