// The XM and SR forms of the channel table's procedures and their install.
#include "radio/satellite/SatelliteChannels.h"

#include "radio/satellite/ChannelEvents.h"
#include "radio/satellite/ChannelListItems.h"
#include "radio/satellite/FavouriteMembership.h"
#include "radio/satellite/SatelliteFiles.h"
#include "shell/App.h"

namespace dw {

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

int32_t XMSelectListItem(int32_t channel) { return SelectChannelListItem(channel); }
int32_t SRSelectListItem(int32_t channel) { return SelectChannelListItem(channel); }
void XMUpdateListItem(int32_t channel) { UpdateChannelListItem(XMChannelSide(), channel); }
void SRUpdateListItem(int32_t channel) { UpdateChannelListItem(SRChannelSide(), channel); }

void XMLoadIn() { LoadSatelliteFiles(XMChannelSide()); }
void SRLoadIn() { LoadSatelliteFiles(SRChannelSide()); }
void XMSaveOut() { SaveSatelliteFiles(XMChannelSide()); }
void SRSaveOut() { SaveSatelliteFiles(SRChannelSide()); }

bool FavouriteListHoldsChannel(std::string_view line, int32_t channel) { return FavouriteListHolds(line, channel); }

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
}

}  // namespace dw
