// Membership of a channel in a favourites list, and the selected list.
#include "radio/satellite/FavouriteMembership.h"

#include <cmath>
#include <optional>
#include <vector>

#include "radio/satellite/ChannelText.h"
#include "shell/Helpers.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {

// Reads and orders favourites lines and turns entry 0 into a checked selection that the callers
// can index with. A channel is matched as text, so 5 finds the field "005" but not "5". Field 0 is
// the name and is skipped by both the search and the sort.
bool FavouriteListHolds(std::string_view line, int32_t channel) {
  const std::string digits = ChannelDigits(channel);
  const std::vector<std::string_view> fields = text::SplitAt(line, ',');
  for (size_t i = 1; i < fields.size(); ++i)
    if (fields[i] == digits) return true;
  return false;
}

std::string SortedFavouriteLine(std::string_view line) {
  const std::vector<std::string_view> pieces = text::SplitAt(line, ',');
  if (pieces.size() < 3) return std::string(line);
  std::vector<std::string> fields(pieces.begin(), pieces.end());
  // Sorting starts at index 1 so that the name stays in front.
  QuickSortStrings(fields, 1, static_cast<std::ptrdiff_t>(fields.size()) - 1);
  std::string out = fields[0];
  for (size_t i = 1; i < fields.size(); ++i) out += "," + fields[i];
  return out;
}

FavouriteSelection SelectedFavourites(const ChannelSide& side) {
  using Kind = FavouriteSelection::Kind;
  const std::vector<std::string>& favs = SideFavs(side);
  if (favs.empty()) return {Kind::WholeLineup, 0};
  const std::optional<double> n = num::StrictNumber(favs[0]);
  // The missing number is tested first, as the other tests read it. With three entries "2" is a
  // list, while "3" and "1.5" are not; the cast below relies on this.
  if (!n || *n != std::floor(*n) || *n < 0 || *n >= static_cast<double>(favs.size())) return {Kind::NoSuchList, 0};
  if (*n == 0) return {Kind::WholeLineup, 0};
  return {Kind::List, static_cast<size_t>(*n)};
}

bool ChannelShownByFavourites(const ChannelSide& side, int32_t channel) {
  const FavouriteSelection selected = SelectedFavourites(side);
  if (!selected.IsList()) return true;
  return FavouriteListHolds(SideFavs(side)[selected.list], channel);
}

}  // namespace dw
