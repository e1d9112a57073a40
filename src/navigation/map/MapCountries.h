#pragma once
// The countries the map's address search offers, by the map's region:
// region 1 North America, region 2 Europe.
#include <cstdint>
#include <string>

namespace dw {

// 2 for region 1, 16 for region 2, else 0.
int32_t MapCountryCount(int32_t region);
// Row n (from 1) of the region's table: its code as text with nameCode,
// else its name; "" outside the table or for another region.
std::string MapCountryName(int32_t region, int32_t n, bool nameCode);

}  // namespace dw
