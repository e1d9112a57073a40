// Stepping through the selected favourites list.
#include "radio/satellite/FavouriteStepping.h"

#include <optional>

#include "radio/Radio.h"
#include "radio/satellite/ChannelText.h"
#include "radio/satellite/FavouriteMembership.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

// The next place to try: 1 from outside the list, else one on (or back),
// wrapping at the ends.
int32_t NextFavouritePlace(int32_t place, int32_t count, bool forward) {
  // With three channels, forward goes from 3 to 1 and back goes from 1 to 3. From outside the list
  // both directions start at 1.
  if (place == 0) return 1;
  if (forward) return place + 1 > count ? 1 : place + 1;
  return place >= 2 ? place - 1 : count;
}

std::optional<int32_t> FavouriteFieldChannel(const std::string& field) {
  // A field that yields no 32-bit number gives nullopt, which the stepping treats like a channel
  // the line-up lacks.
  return num::ToInt32(num::LeadingNumber(field));
}

}  // namespace

// The fields are handed back with the name at index 0, so the returned position indexes them
// directly. A result of 0 means either no selected list, with the fields left empty, or a tuned
// channel outside the list.
int32_t FavouritePosition(const ChannelSide& side, std::vector<std::string>& fields) {
  fields.clear();
  const FavouriteSelection selected = SelectedFavourites(side);
  if (!selected.IsList()) return 0;
  for (std::string_view f : text::SplitAt(SideFavs(side)[selected.list], ',')) fields.emplace_back(f);
  const std::string tuned = ChannelDigits(app().radio.*side.CurrentTunedChannel);
  for (size_t i = 1; i < fields.size(); ++i)
    if (fields[i] == tuned) return static_cast<int32_t>(i);
  return 0;
}

void StepFavouriteChannel(const ChannelSide& side, bool forward) {
  const RadioState& radio = app().radio;
  if (!(radio.*side.IsActive) || radio.*side.CurrentTunedChannel == 0) return;
  const FavouriteSelection selected = SelectedFavourites(side);
  if (selected.kind == FavouriteSelection::Kind::NoSuchList) return;
  if (selected.kind == FavouriteSelection::Kind::WholeLineup) {
    Step(forward ? "XMChannelUp" : "XMChannelDown", [&] { forward ? side.ChannelUp() : side.ChannelDown(); });
    return;
  }
  std::vector<std::string> fields;
  int32_t place = FavouritePosition(side, fields);
  // The name is not a place to step to, so it is taken off the count.
  const int32_t count = fields.empty() ? 0 : static_cast<int32_t>(fields.size()) - 1;
  // The count bounds the search, so a list with no channel in the line-up ends without tuning
  // instead of circling forever. Forward from place 2 of 3 the tries are 3, 1 and 2, the tuned
  // channel's own place last.
  for (int32_t tried = 0; tried < count; ++tried) {
    place = NextFavouritePlace(place, count, forward);
    const std::optional<int32_t> channel = FavouriteFieldChannel(fields[static_cast<size_t>(place)]);
    // An unreadable field is never looked up, which also means the channel is set whenever the
    // entry is not 0.
    const int32_t entry = !channel ? 0 : side.Sirius ? SRFindChannel(*channel) : XMFindChannel(*channel);
    if (entry != 0) {
      Step(side.Sirius ? "SRTune" : "XMTune", [&] { side.Tune(*channel); });
      return;
    }
    SideDebugLog(side, "Invalid Fav in list #: " + std::to_string(selected.list));
  }
}

}  // namespace dw
