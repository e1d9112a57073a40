#pragma once
// The satellite service's channel list on the current screen: rebuilt from
// the line-up (narrowed to the selected favourites list), the tuned channel
// selected in it, and the chooser that offers the favourites lists by name.
#include "radio/satellite/ChannelSide.h"

namespace dw {

// Rebuilds the current screen's shown channel list: every line-up channel
// but number 0 that the selection lets through, sorted; with highlight the
// tuned channel's row is selected. The screen's heartbeat is off meanwhile
// and on afterwards, also on a screen without a shown list.
void FillChannelList(const ChannelSide& side, bool highlight);
// Selects the tuned channel's row (the first row when it has none) in the
// current screen's shown channel list, whatever screen it is.
void HighlightChannel(const ChannelSide& side);
// The service's screen comes up: the list rebuilt, the tuned channel
// selected unless a list search has just selected a row ("searchlist"),
// and the keyboard target emptied.
void SearchChannelList(const ChannelSide& side);
// The current screen's shown DL lists the favourites lists' names (the text
// before the first comma), item i standing for list i + 1.
void ShowFavouriteListNames(const ChannelSide& side);

}  // namespace dw
