#pragma once
// The favourites lists of a satellite service: made, added to, removed
// from, deleted, and selected in turn or by number. Entry 0 of the
// favourites is the selected list's number (read through
// SelectedFavourites); entries 1 on are the lists.
#include <cstdint>
#include <string>

#include "radio/satellite/ChannelSide.h"

namespace dw {

// Appends a list of that name without channels and selects it. A comma, CR
// or LF in the name becomes a blank: a comma would split the name into
// channel fields and a line break would break the file's lines.
void NewFavouriteList(const ChannelSide& side, const std::string& name);
// Adds a line-up channel to a list (0: the selected one), keeping the
// channel fields sorted; a channel the line-up lacks shows the error screen
// for 5 seconds instead. The channel list is rebuilt when the list is the
// selected one, also when the channel was there already.
void AddFavouriteChannel(const ChannelSide& side, int32_t channel, int32_t list);
// Removes the channel's first field from the selected list (never its
// name), then rebuilds the channel list.
void RemoveFavouriteChannel(const ChannelSide& side, int32_t channel);
// Deletes the selected list; the one after it moves into its place and
// stays selected, the whole line-up when it was the last.
void DeleteFavouriteList(const ChannelSide& side);
// Selects the next list, the whole line-up after the last; false (nothing
// changed) while there are no lists.
bool NextFavouriteList(const ChannelSide& side);
// Selects list n (0 the whole line-up); false when no list has that number.
bool SelectFavouriteList(const ChannelSide& side, int32_t n);

}  // namespace dw
