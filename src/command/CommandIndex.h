#pragma once
// The complete lists of command words that handler stages will know, so
// that the words still without a handler can be listed.
#include <string_view>
#include <vector>

namespace dw {

// The dispatcher's own words (199), each once.
const std::vector<std::string_view>& DispatcherWordIndex();
// The verbs of the ";" commands (108), in their order of comparison.
const std::vector<std::string_view>& ArgsVerbIndex();

}  // namespace dw
