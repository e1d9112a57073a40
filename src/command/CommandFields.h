#pragma once
// The fields of a ";" command: the text cut at every ";", nothing trimmed,
// empty fields kept. Field 0 is the verb.
#include <string>
#include <string_view>
#include <vector>

namespace dw {

std::vector<std::string> SplitFields(std::string_view Cmd);

// The text of Cmd behind field 1 and the ";" after it, cut from Cmd itself
// so that a value keeps every ";" it holds; "" when Cmd ends before it.
// `fields` are Cmd's own fields (at least field 0 and field 1).
std::string RawRestAfterField1(std::string_view Cmd, const std::vector<std::string>& fields);

// A text cut at every "<<": "a<<b<<c" gives three pieces, "" one empty one.
std::vector<std::string> SplitAlternatives(std::string_view text);

}  // namespace dw
