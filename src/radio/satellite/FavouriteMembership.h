#pragma once
// Whether a channel belongs to a favourites list.
#include <cstdint>
#include <string_view>

#include "radio/satellite/ChannelSide.h"

namespace dw {

// A favourites list's line is its name, then one comma-separated field per
// channel ("Rock,005,012"). The channel belongs to the list when one of the
// fields after the name equals its three-digit text: the name never counts,
// so a list named "Top 100" neither shows channel 100 nor keeps it out.
bool FavouriteListHolds(std::string_view line, int32_t channel);

// Answers whether a channel may stand in the service's channel list: every
// channel while no list is selected (entry 0 of the favourites reads 0),
// else the selected list's members; none while entry 0 names no list.
bool ChannelShownByFavourites(const ChannelSide& side, int32_t channel);

}  // namespace dw
