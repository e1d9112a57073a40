#pragma once
// The channel list of a satellite service's screen: finding a channel's
// item and rewriting it.
#include <cstdint>

#include "radio/satellite/ChannelSide.h"

namespace dw {

class TouchList;
class SkinForm;

// The current screen's channel list while it shows one, whatever screen it
// is; nullptr otherwise.
TouchList* CurrentChannelList();
// The same, only while the current screen is the side's own screen.
TouchList* ServiceChannelList(const ChannelSide& side);

// The channel an item names: the numeric value of its first three
// characters (a channel of 1000 or more is thus never named).
double ItemChannel(std::string_view item);

// The place, counted from 1, of the first item of the current screen's
// channel list that names the channel; 0 when there is none.
int32_t SelectChannelListItem(int32_t channel);

// Rewrites the channel's item in the side's own screen's list from the
// channel's table entry; nothing while that screen's list is not shown or
// holds no item of the channel.
void UpdateChannelListItem(const ChannelSide& side, int32_t channel);

}  // namespace dw
