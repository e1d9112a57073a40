#pragma once
// The fields of a ";" command: the text cut at every ";", nothing trimmed,
// empty fields kept. Field 0 is the verb.
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// The pieces of text between the separators, empty pieces kept (a text
// without the separator is one piece).
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

std::vector<std::string> SplitFields(std::string_view Cmd);

}  // namespace dw
