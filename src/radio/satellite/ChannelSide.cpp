// The two channel tables' descriptions.
#include "radio/satellite/ChannelSide.h"

#include "radio/receivers/SatelliteRadio.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

using R = RadioState;
using S = SettingsValues;

// The initialisers are positional and must follow the member order of ChannelSide. Many neighbours
// share one type, so two swapped strings, or the swapped up and down steps, would still compile
// and act on the wrong thing. The "&R::" and "&S::" entries hold no values: they name a field,
// which is read from the live radio state or settings at the moment of use.
const ChannelSide kXMChannelSide = {false,
                                    "XM---> ",
                                    "xm.skin",
                                    "XMLoadIn",
                                    "XMSaveOut",
                                    "xmcache.ini",
                                    "xmcache.ini",
                                    "xmfavs.ini",
                                    "XMLastChannel",
                                    "XMCurrentTunedChannel",
                                    "Number of stations",
                                    &R::XMChannels,
                                    &R::XMFavs,
                                    &R::XMLineupComplete,
                                    &R::XMCurrentTunedChannel,
                                    &R::XMLastChannel,
                                    &R::XMFavListsSeen,
                                    &S::xmformat,
                                    &S::xmusecache,
                                    "xmfavlist.skin",
                                    "XM Favorites",
                                    "Sorry, that channel does not exist in the XM Lineup. You might need to wait "
                                    "for full channel load.",
                                    &R::XMIsActive,
                                    XMChannelUp,
                                    XMChannelDown,
                                    XMTune};

// The same order as the XM description, with true in front, which is what shared code tests to
// call SRFindChannel instead of XMFindChannel. The cache names differ in case here: "srcache.ini"
// is the file itself, "SRcache.ini" only its spelling in log lines, so they are not
// interchangeable where file names are case-sensitive.
const ChannelSide kSRChannelSide = {true,
                                    "SR---> ",
                                    "sirius.skin",
                                    "SRLoadIn",
                                    "SRSaveOut",
                                    "srcache.ini",
                                    "SRcache.ini",
                                    "srfavs.ini",
                                    "SRLastChannel",
                                    "SRCurrentTunedChannel",
                                    "Number of SRStations",
                                    &R::SRChannels,
                                    &R::SRFavs,
                                    &R::SRLineupComplete,
                                    &R::SRCurrentTunedChannel,
                                    &R::SRLastChannel,
                                    &R::SRFavListsSeen,
                                    &S::srformat,
                                    &S::srusecache,
                                    "srfavlist.skin",
                                    "Sirius Favorites",
                                    "Sorry, that channel does not exist in the Sirius Lineup. You might need to "
                                    "wait for full channel load.",
                                    &R::SRIsActive,
                                    SRChannelUp,
                                    SRChannelDown,
                                    SRTune};

}  // namespace

// Both accessors return the one constant, so a caller may keep the reference, and the string views
// in it, for as long as the program runs.
const ChannelSide& XMChannelSide() { return kXMChannelSide; }
const ChannelSide& SRChannelSide() { return kSRChannelSide; }

// The member pointer is applied to the live radio state, so the caller gets the table itself and
// changes it in place. Adding or removing entries can invalidate references into it.
std::vector<ChannelInfo>& SideChannels(const ChannelSide& side) { return app().radio.*side.Channels; }
std::vector<std::string>& SideFavs(const ChannelSide& side) { return app().radio.*side.Favs; }

// The prefix goes first because it ties the line to the side's debug switch: "Invalid Fav" is
// written as "XM---> Invalid Fav" for XM.
void SideDebugLog(const ChannelSide& side, std::string_view text) {
  WriteDebugLog(std::string(side.Prefix) + std::string(text));
}

}  // namespace dw
