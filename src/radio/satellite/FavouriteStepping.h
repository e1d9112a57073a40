#pragma once
// "next" and "prev" while a satellite service is the active source: the
// receiver's own channel step while no favourites list is selected, else a
// step through the selected list's channels.
#include <cstdint>
#include <string>
#include <vector>

#include "radio/satellite/ChannelSide.h"

namespace dw {

// The place (from 1) of the tuned channel among the selected list's channel
// fields, 0 when it is not there; fields gets the list's fields (the name
// first), empty while no list is selected.
int32_t FavouritePosition(const ChannelSide& side, std::vector<std::string>& fields);

// One step forward or back. Each channel field is tried at most once: a
// field naming no line-up channel is logged ("... Invalid Fav in list #: n")
// and passed over, and a step that finds none tunes nothing. Nothing while
// the service is not active, no channel is tuned yet or entry 0 of the
// favourites names no list.
void StepFavouriteChannel(const ChannelSide& side, bool forward);

}  // namespace dw
