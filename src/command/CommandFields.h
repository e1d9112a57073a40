#pragma once
// The fields of a ";" command: the text cut at every ";", nothing trimmed,
// empty fields kept. Field 0 is the verb.
#include <string>
#include <string_view>
#include <vector>

namespace dw {

std::vector<std::string> SplitFields(std::string_view Cmd);

}  // namespace dw
