// What the channel events do to the channel tables and the service screens'
// channel lists.
#include "radio/satellite/ChannelEvents.h"

#include <optional>

#include "playback/QuickSortChannels.h"
#include "radio/Radio.h"
#include "radio/receivers/SatelliteRadio.h"
#include "radio/satellite/ChannelListItems.h"
#include "radio/satellite/ChannelText.h"
#include "radio/satellite/FavouriteMembership.h"
#include "radio/satellite/SiriusLineupFetch.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// The texts one channel data text gives; a field the text lacks is none,
// and leaves the record's field as it was.
struct ReportedChannel {
  std::optional<std::string> Name, Category, Artist, Title;
};

std::optional<std::string> FieldAt(const std::vector<std::string_view>& fields, size_t i) {
  if (i >= fields.size()) return std::nullopt;
  return std::string(fields[i]);
}

// XM: name in field 1, category 3, artist 5, title 6; channel 1 is the
// preview channel whatever it says. Sirius: name 1 (field 0 when 1 is
// empty), category 2, artist 4, title 5.
ReportedChannel ParseChannelData(const ChannelSide& side, int32_t channel, std::string_view data) {
  const std::vector<std::string_view> f = text::SplitAt(data, '|');
  ReportedChannel c;
  if (!side.Sirius) {
    c = {FieldAt(f, 1), FieldAt(f, 3), FieldAt(f, 5), FieldAt(f, 6)};
    if (channel == 1) c.Category = "Preview";
    return c;
  }
  c = {FieldAt(f, 1), FieldAt(f, 2), FieldAt(f, 4), FieldAt(f, 5)};
  if (!c.Name || c.Name->empty()) c.Name = FieldAt(f, 0);
  return c;
}

void Apply(ChannelInfo& entry, int32_t channel, const ReportedChannel& c) {
  entry.Number = static_cast<int16_t>(channel);
  if (c.Name) entry.Name = *c.Name;
  if (c.Category) entry.Category = *c.Category;
  if (c.Artist) entry.Artist = *c.Artist;
  if (c.Title) entry.Title = *c.Title;
}

int32_t FindLineupEntry(const ChannelSide& side, int32_t channel) {
  return side.Sirius ? SRFindChannel(channel) : XMFindChannel(channel);
}

// Entry 0 is always there; a table emptied elsewhere gets it back.
std::vector<ChannelInfo>& TableWithEntryZero(const ChannelSide& side) {
  std::vector<ChannelInfo>& table = SideChannels(side);
  if (table.empty()) table.emplace_back();
  return table;
}

// XM rewrites the tuned channel's record on every report; Sirius only while
// it holds the reported channel.
bool RewritesEntryZero(const ChannelSide& side, int32_t channel) {
  return !side.Sirius || SideChannels(side)[0].Number == channel;
}

// A channel new to the line-up joins the service's list when it shows and
// the selected favourites list (if any) holds it.
void ShowNewChannel(const ChannelSide& side, int32_t index) {
  TouchList* list = ServiceChannelList(side);
  if (!list) return;
  const int32_t channel = SideChannels(side)[static_cast<size_t>(index)].Number;
  if (!ChannelShownByFavourites(side, channel)) return;
  const std::optional<std::string> item = ChannelListItemText(side, index);
  if (!item) return;
  list->AddItem(*item);
  // Sorted first: the shown rows are refreshed after the new channel has its place.
  list->SortList();
  list->CenterList();
}

// XM: the first channel data after the control stops fetching completes
// the line-up, once per power cycle.
void CheckXMLineupEnd(const ChannelSide& side) {
  bool& complete = app().radio.*side.LineupComplete;
  if (complete) return;
  XMControl* control = XMRadio();
  if (!control) return;
  bool fetching = true;
  if (!Step("XMOnChannelData", [&] { fetching = control->IsFetching(); })) return;
  if (fetching) return;
  complete = true;
  if (TouchList* list = ServiceChannelList(side)) list->SortList();
  SortLineup(side);
}

}  // namespace

void SortLineup(const ChannelSide& side) {
  std::vector<ChannelInfo>& table = SideChannels(side);
  if (table.size() < 3) return;
  Step("QuickSortChannels", [&] { QuickSortChannels(table, 1, static_cast<int32_t>(table.size()) - 1); });
}

void OnSatelliteChannelData(const ChannelSide& side, int32_t channel, const std::string& data) {
  const ReportedChannel c = ParseChannelData(side, channel, data);
  std::vector<ChannelInfo>& table = TableWithEntryZero(side);
  const int32_t found = FindLineupEntry(side, channel);
  if (found == 0) {
    ChannelInfo entry;
    Apply(entry, channel, c);
    table.push_back(std::move(entry));
    ShowNewChannel(side, static_cast<int32_t>(table.size()) - 1);
  } else {
    Apply(table[static_cast<size_t>(found)], channel, c);
    UpdateChannelListItem(side, channel);
  }
  if (side.Sirius)
    ContinueSiriusFetch(side, channel);
  else
    CheckXMLineupEnd(side);
}

void OnSatelliteChannelChanged(const ChannelSide& side, int32_t channel, const std::string& data) {
  const ReportedChannel c = ParseChannelData(side, channel, data);
  std::vector<ChannelInfo>& table = TableWithEntryZero(side);
  if (RewritesEntryZero(side, channel)) Apply(table[0], channel, c);
  if (const int32_t found = FindLineupEntry(side, channel)) Apply(table[static_cast<size_t>(found)], channel, c);
}

void OnSatelliteSongChanged(const ChannelSide& side, int32_t channel, const std::string& song) {
  const std::vector<std::string_view> f = text::SplitAt(song, '|');
  const ReportedChannel c{std::nullopt, std::nullopt, FieldAt(f, 0), FieldAt(f, 1)};
  std::vector<ChannelInfo>& table = TableWithEntryZero(side);
  if (RewritesEntryZero(side, channel)) Apply(table[0], channel, c);
  if (const int32_t found = FindLineupEntry(side, channel)) {
    Apply(table[static_cast<size_t>(found)], channel, c);
    UpdateChannelListItem(side, channel);
  }
}

}  // namespace dw
