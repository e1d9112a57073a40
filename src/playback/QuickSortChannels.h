#pragma once
// Sorts a satellite line-up by channel number.
#include <cstdint>
#include <vector>

#include "radio/ChannelInfo.h"

namespace dw {

// Sorts records first..last in place by channel number, ascending; whole
// records move. Equal numbers may end in any order. first beyond last
// leaves the list as it is; an index outside the list raises
// std::out_of_range before anything moves.
void QuickSortChannels(std::vector<ChannelInfo>& channels, int32_t first, int32_t last);

}  // namespace dw
