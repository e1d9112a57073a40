#pragma once
// The channel table's side of the receivers' channel events: a channel's
// data, the tuned channel's data and a new song, on XM and Sirius.
#include <cstdint>
#include <string>

#include "radio/satellite/ChannelSide.h"

namespace dw {

// One channel's "|"-separated data: a channel new to the line-up is added
// (and shown in the service's list), a known one updated in place; then the
// line-up's end is looked for (XM: the control no longer fetching; Sirius:
// the program's own fetch reaching the last channel).
void OnSatelliteChannelData(const ChannelSide& side, int32_t channel, const std::string& data);
// The tuned channel's data: entry 0 (on Sirius only while it holds that
// channel) and the channel's line-up entry, without touching the list.
void OnSatelliteChannelChanged(const ChannelSide& side, int32_t channel, const std::string& data);
// "artist|title" of the song playing: entry 0 as above and the line-up
// entry, whose list item follows.
void OnSatelliteSongChanged(const ChannelSide& side, int32_t channel, const std::string& song);

// Sorts line-up entries 1 to n by number (entry 0 stays first).
void SortLineup(const ChannelSide& side);

}  // namespace dw
