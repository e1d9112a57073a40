#pragma once
// The names of the ID3 genre numbers, in the system's own wording.
#include <cstdint>
#include <string>

namespace dw {

// 0 to 147 but 123; any other number gives "".
std::string Id3v1GenreName(uint8_t genre);
// The same table, but 140 is "Contemporary Christian".
std::string Id3v2GenreName(uint8_t genre);

}  // namespace dw
