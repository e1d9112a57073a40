#pragma once
// Undoing a PNG row filter: each row of a PNG's image data starts with a
// filter byte saying how its bytes were predicted from the pixel to the left
// (`bpp` bytes back) and the row above.
#include <cstddef>
#include <cstdint>

namespace dw::platform {

// Restores `row` (`bytes` bytes, filter byte not included) in place from
// `above`, the row above already restored (all zero for the first row).
// False for a filter byte that names no filter; the row is then unchanged.
bool UnfilterPngRow(uint8_t filter, uint8_t* row, const uint8_t* above, std::size_t bytes, int bpp);

}  // namespace dw::platform
