// Membership of a channel in a favourites list.
#include "radio/satellite/FavouriteMembership.h"

#include "radio/satellite/ChannelText.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {

bool FavouriteListHolds(std::string_view line, int32_t channel) {
  const std::string digits = ChannelDigits(channel);
  const std::vector<std::string_view> fields = text::SplitAt(line, ',');
  for (size_t i = 1; i < fields.size(); ++i)
    if (fields[i] == digits) return true;
  return false;
}

bool ChannelShownByFavourites(const ChannelSide& side, int32_t channel) {
  const std::vector<std::string>& favs = SideFavs(side);
  if (favs.empty()) return true;
  // Entry 0 is the selected list's number; one that names no list selects
  // nothing the channel could belong to.
  const std::optional<int32_t> selected = num::ToInt32(num::LeadingNumber(favs[0]));
  if (selected && *selected == 0) return true;
  if (!selected || *selected < 0 || static_cast<size_t>(*selected) >= favs.size()) return false;
  return FavouriteListHolds(favs[static_cast<size_t>(*selected)], channel);
}

}  // namespace dw
