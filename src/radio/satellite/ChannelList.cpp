// The channel list and the favourites chooser of the satellite screens.
#include "radio/satellite/ChannelList.h"

#include <optional>
#include <string>

#include "platform/forms/TimerControl.h"
#include "radio/satellite/ChannelListItems.h"
#include "radio/satellite/ChannelText.h"
#include "radio/satellite/FavouriteMembership.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// Rebuilds the channel list of the current screen from the line-up, leaving out what the
// favourites selection hides, and then selects the tuned channel's row. The list is looked up
// afresh from the current screen by each function, so no list pointer outlives a call. The row is
// searched for only after the rebuild, because clearing and sorting change every place. The
// favourites chooser is filled separately, from the favourites lines rather than the line-up.
constexpr std::string_view kChannelListStep = "XMFillChannelList";

// The current screen's heartbeat: held off while its list is rebuilt, so no
// tick of that screen sees a half-filled list.
void SatelliteListHeartbeat(bool on) {
  Step(kChannelListStep, [on] {
    SkinForm* screen = CurrentScreen();
    if (screen && screen->TimerUpdate) screen->TimerUpdate->SetEnabled(on);
  });
}

void RefillChannelRows(const ChannelSide& side, TouchList& list) {
  list.Clear();
  const std::vector<ChannelInfo>& lineup = SideChannels(side);
  // Entry 0 is the tuned channel's own entry; starting at 1 keeps it from standing in the list
  // twice.
  for (size_t i = 1; i < lineup.size(); ++i) {
    const int32_t number = lineup[i].Number;
    if (number == 0 || !ChannelShownByFavourites(side, number)) continue;
    if (const std::optional<std::string> item = ChannelListItemText(side, static_cast<int32_t>(i)))
      list.AddItem(*item);
  }
  list.SortList();
  list.CenterList();
}

}  // namespace

void FillChannelList(const ChannelSide& side, bool highlight) {
  SatelliteListHeartbeat(false);
  if (TouchList* list = CurrentChannelList()) {
    Step(kChannelListStep, [&] { RefillChannelRows(side, *list); });
    if (highlight) HighlightChannel(side);
  }
  SatelliteListHeartbeat(true);
}

void HighlightChannel(const ChannelSide& side) {
  TouchList* list = CurrentChannelList();
  if (!list) return;
  const int32_t place = SelectChannelListItem(app().radio.*side.CurrentTunedChannel);
  // Places count from 1 with 0 for no match, while the list's value counts from 0: place 4 sets 3.
  Step(kChannelListStep, [&] { list->SetValue(place != 0 ? place - 1 : 0); });
}

void SearchChannelList(const ChannelSide& side) {
  SatelliteListHeartbeat(false);
  std::string& target = app().command.OSKTarget;
  // The target must be compared before it is emptied, since the reference names the shared field
  // itself.
  FillChannelList(side, target != "searchlist");
  target.clear();
  SatelliteListHeartbeat(true);
}

void ShowFavouriteListNames(const ChannelSide& side) {
  SkinForm* screen = CurrentScreen();
  if (!screen || !screen->ShowDL || !screen->DL) return;
  TouchList& chooser = *screen->DL;
  const std::vector<std::string>& favs = SideFavs(side);
  Step("XMShowFavLists", [&] {
    chooser.Clear();
    // Without a comma, find gives npos and substr keeps the whole line.
    for (size_t i = 1; i < favs.size(); ++i) chooser.AddItem(favs[i].substr(0, favs[i].find(',')));
    chooser.CenterList();
  });
}

}  // namespace dw
