// The XM and SR forms of the channel table's procedures and their install.
#include "radio/satellite/SatelliteChannels.h"

#include "radio/Radio.h"
#include "radio/satellite/ChannelEvents.h"
#include "radio/satellite/ChannelList.h"
#include "radio/satellite/ChannelListItems.h"
#include "radio/satellite/FavouriteLists.h"
#include "radio/satellite/FavouriteMembership.h"
#include "radio/satellite/FavouriteStepping.h"
#include "radio/satellite/SatelliteFiles.h"
#include "shell/App.h"

namespace dw {

// The XM and SR handlers differ only in the ChannelSide they pass on. Binding it here gives each a
// signature without a side argument, which the hooks set in InstallSatelliteChannels are called
// with. Pairing a name with the other side would still compile, but one service's events would go
// to the other's table.
void XMOnChannelData(int32_t channel, const std::string& data) {
  OnSatelliteChannelData(XMChannelSide(), channel, data);
}
void SROnChannelData(int32_t channel, const std::string& data) {
  OnSatelliteChannelData(SRChannelSide(), channel, data);
}
void XMOnChannelChanged(int32_t channel, const std::string& data) {
  OnSatelliteChannelChanged(XMChannelSide(), channel, data);
}
void SROnChannelChanged(int32_t channel, const std::string& data) {
  OnSatelliteChannelChanged(SRChannelSide(), channel, data);
}
void XMOnSongChanged(int32_t channel, const std::string& song) {
  OnSatelliteSongChanged(XMChannelSide(), channel, song);
}
void SROnSongChanged(int32_t channel, const std::string& song) {
  OnSatelliteSongChanged(SRChannelSide(), channel, song);
}

// No side is passed: the search runs on the current screen's list, so both forms give the same
// answer.
int32_t XMSelectListItem(int32_t channel) { return SelectChannelListItem(channel); }
int32_t SRSelectListItem(int32_t channel) { return SelectChannelListItem(channel); }
void XMUpdateListItem(int32_t channel) { UpdateChannelListItem(XMChannelSide(), channel); }
void SRUpdateListItem(int32_t channel) { UpdateChannelListItem(SRChannelSide(), channel); }

// Loading first resets the favourites, the last channel and the channel table, then reads the
// files, so a second call drops changes not yet saved.
void XMLoadIn() { LoadSatelliteFiles(XMChannelSide()); }
void SRLoadIn() { LoadSatelliteFiles(SRChannelSide()); }
// The cache's first line is the tuned channel, or the last channel while the tuned one is 0.
void XMSaveOut() { SaveSatelliteFiles(XMChannelSide()); }
void SRSaveOut() { SaveSatelliteFiles(SRChannelSide()); }

// Needs no side because the line carries the whole list: in "Rock,005,012" channel 5 is sought as
// "005".
bool FavouriteListHoldsChannel(std::string_view line, int32_t channel) { return FavouriteListHolds(line, channel); }

void XMFillChannelList(bool Highlight) { FillChannelList(XMChannelSide(), Highlight); }
void SRFillChannelList(bool Highlight) { FillChannelList(SRChannelSide(), Highlight); }
void XMHighlightChannel() { HighlightChannel(XMChannelSide()); }
void SRHighlightChannel() { HighlightChannel(SRChannelSide()); }
void XMSearchList() { SearchChannelList(XMChannelSide()); }
void SRSearchList() { SearchChannelList(SRChannelSide()); }
void XMShowFavLists() { ShowFavouriteListNames(XMChannelSide()); }
void SRShowFavLists() { ShowFavouriteListNames(SRChannelSide()); }
void XMNewFavList(const std::string& name) { NewFavouriteList(XMChannelSide(), name); }
void SRNewFavList(const std::string& name) { NewFavouriteList(SRChannelSide(), name); }
void XMAddFavorite(int32_t number, int32_t list) { AddFavouriteChannel(XMChannelSide(), number, list); }
void SRAddFavorite(int32_t number, int32_t list) { AddFavouriteChannel(SRChannelSide(), number, list); }
// Unlike adding, removing takes no list number.
void XMRemoveFavorite(int32_t number) { RemoveFavouriteChannel(XMChannelSide(), number); }
void SRRemoveFavorite(int32_t number) { RemoveFavouriteChannel(SRChannelSide(), number); }
void XMDeleteFavList() { DeleteFavouriteList(XMChannelSide()); }
void SRDeleteFavList() { DeleteFavouriteList(SRChannelSide()); }
// The result tells whether the selection moved; the "xmfav" and "srfav" words refresh the screen
// only on true.
bool XMNextFavList() { return NextFavouriteList(XMChannelSide()); }
bool SRNextFavList() { return NextFavouriteList(SRChannelSide()); }
// As fields starts with the list's name, a place above 0 is also the channel's index in it: with
// "Rock,005,012" selected and channel 12 tuned, the result is 2 and fields[2] is "012".
int32_t XMFavPosition(std::vector<std::string>& fields) { return FavouritePosition(XMChannelSide(), fields); }
int32_t SRFavPosition(std::vector<std::string>& fields) { return FavouritePosition(SRChannelSide(), fields); }
// The flag is the direction: true steps forward, false back.
void XMNextChannel() { StepFavouriteChannel(XMChannelSide(), true); }
void XMPrevChannel() { StepFavouriteChannel(XMChannelSide(), false); }
void SRNextChannel() { StepFavouriteChannel(SRChannelSide(), true); }
void SRPrevChannel() { StepFavouriteChannel(SRChannelSide(), false); }

// Plain assignments, so a repeated call changes nothing, but a hook set elsewhere before is
// replaced. The handlers and files must be in place before the receivers raise events or load.
void InstallSatelliteChannels() {
  SatelliteHooks& hooks = app().radio.Satellite;
  hooks.XM.OnChannelData = XMOnChannelData;
  hooks.XM.OnChannelChanged = XMOnChannelChanged;
  hooks.XM.OnSongChanged = XMOnSongChanged;
  hooks.XM.LoadIn = XMLoadIn;
  hooks.XM.SaveOut = XMSaveOut;
  hooks.SR.OnChannelData = SROnChannelData;
  hooks.SR.OnChannelChanged = SROnChannelChanged;
  hooks.SR.OnSongChanged = SROnSongChanged;
  hooks.SR.LoadIn = SRLoadIn;
  hooks.SR.SaveOut = SRSaveOut;
  TransportHooks& transport = app().player.Transport;
  transport.XMNextChannel = XMNextChannel;
  transport.XMPrevChannel = XMPrevChannel;
  transport.SRNextChannel = SRNextChannel;
  transport.SRPrevChannel = SRPrevChannel;
  // Only creating a list and adding a channel take typed input here; the other favourites
  // procedures are called by name.
  CommandHooks& keyboard = app().command.Hooks;
  keyboard.XMNewFavList = XMNewFavList;
  keyboard.SRNewFavList = SRNewFavList;
  keyboard.XMAddFavorite = XMAddFavorite;
  keyboard.SRAddFavorite = SRAddFavorite;
}

}  // namespace dw
