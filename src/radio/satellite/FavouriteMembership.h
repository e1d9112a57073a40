#pragma once
// What a favourites list's line holds, and which list entry 0 of the
// favourites selects.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/satellite/ChannelSide.h"

namespace dw {

// A favourites list's line is its name, then one comma-separated field per
// channel ("Rock,005,012"). The channel belongs to the list when one of the
// fields after the name equals its three-digit text: the name never counts,
// so a list named "Top 100" neither shows channel 100 nor keeps it out.
bool FavouriteListHolds(std::string_view line, int32_t channel);

// The line with its channel fields in ascending order (case ignored); a
// line of one channel field or none stays as it is.
std::string SortedFavouriteLine(std::string_view line);

// What entry 0 of the favourites says: "0" the whole line-up, a whole
// number from 1 to the count of lists that list; anything else (an edited
// file: "7" with two lists, "abc", "-2") names no list.
struct FavouriteSelection {
  enum class Kind { WholeLineup, List, NoSuchList };
  Kind kind = Kind::WholeLineup;
  size_t list = 0;  // the list's entry while kind is List
  bool IsList() const { return kind == Kind::List; }
};
// The one reader of entry 0.
FavouriteSelection SelectedFavourites(const ChannelSide& side);

// Answers whether a channel may stand in the service's channel list: every
// channel while no list is selected or entry 0 names no list, else the
// selected list's members.
bool ChannelShownByFavourites(const ChannelSide& side, int32_t channel);

}  // namespace dw
