#pragma once
// The XM and Sirius channel tables as the rest of the system reaches them:
// the channel event handlers, the list items of the service screens, the
// cache and favourites files, and the install that hands the handlers to
// the receivers. Each has its XM and its SR form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// A channel's data, the tuned channel's data, a new song ("|"-separated).
void XMOnChannelData(int32_t channel, const std::string& data);
void SROnChannelData(int32_t channel, const std::string& data);
void XMOnChannelChanged(int32_t channel, const std::string& data);
void SROnChannelChanged(int32_t channel, const std::string& data);
void XMOnSongChanged(int32_t channel, const std::string& song);
void SROnSongChanged(int32_t channel, const std::string& song);

// The place, counted from 1, of the channel's item in the current screen's
// channel list; 0 when none.
int32_t XMSelectListItem(int32_t channel);
int32_t SRSelectListItem(int32_t channel);
// Rewrites the channel's item while the service's screen shows its list.
void XMUpdateListItem(int32_t channel);
void SRUpdateListItem(int32_t channel);

// The cache and favourites files: read at power-on, written at power-off.
void XMLoadIn();
void SRLoadIn();
void XMSaveOut();
void SRSaveOut();

// Whether a favourites list's line ("Rock,005,012") holds the channel: one
// of its channel fields equals the channel's three-digit text.
bool FavouriteListHoldsChannel(std::string_view line, int32_t channel);

// The channel list of the current screen (rebuilt, the tuned channel
// selected) and the favourites lists; XMSearchList and XMShowFavLists,
// which the screens call, are declared in radio/Radio.h.
void XMFillChannelList(bool Highlight);
void SRFillChannelList(bool Highlight);
void XMHighlightChannel();
void SRHighlightChannel();
void XMNewFavList(const std::string& name);
void SRNewFavList(const std::string& name);
// list 0: the selected list.
void XMAddFavorite(int32_t number, int32_t list);
void SRAddFavorite(int32_t number, int32_t list);
void XMRemoveFavorite(int32_t number);
void SRRemoveFavorite(int32_t number);
void XMDeleteFavList();
void SRDeleteFavList();
bool XMNextFavList();
bool SRNextFavList();
// The tuned channel's place (from 1) in the selected list, 0 when absent;
// fields gets the list's fields.
int32_t XMFavPosition(std::vector<std::string>& fields);
int32_t SRFavPosition(std::vector<std::string>& fields);
// "next" and "prev" while the service is the active source.
void XMNextChannel();
void XMPrevChannel();
void SRNextChannel();
void SRPrevChannel();

// Puts the handlers and the files into both receivers' hooks, the channel
// steps into the player's "next" and "prev", and the favourites into the
// keyboard's purposes.
void InstallSatelliteChannels();

}  // namespace dw
