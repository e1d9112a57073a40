#pragma once
// What tells the XM channel table from the Sirius one: the state fields,
// the settings, the screen, the files and the words of the log lines. The
// table's procedures are written once over this description.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "radio/ChannelInfo.h"
#include "radio/RadioState.h"
#include "shell/Settings.h"

namespace dw {

struct ChannelSide {
  bool Sirius;
  std::string_view Prefix;          // "XM---> ": log lines shown only with the side's debug switch
  std::string_view Screen;          // "xm.skin": the service's screen, lower case
  std::string_view LoadInName;      // "XMLoadIn"
  std::string_view SaveOutName;     // "XMSaveOut"
  std::string_view CacheFile;       // "xmcache.ini" in the cache folder
  std::string_view CacheLogName;    // the cache file as the log lines name it
  std::string_view FavsFile;        // "xmfavs.ini" in the config folder
  std::string_view LastChannelName; // "XMLastChannel"
  std::string_view TunedName;       // "XMCurrentTunedChannel"
  std::string_view StationsName;    // "Number of stations"
  std::vector<ChannelInfo> RadioState::*Channels;
  std::vector<std::string> RadioState::*Favs;
  bool RadioState::*LineupComplete;
  int32_t RadioState::*CurrentTunedChannel;
  int32_t RadioState::*LastChannel;
  bool RadioState::*FavListsSeen;
  std::string SettingsValues::*Format;
  bool SettingsValues::*UseCache;
  // The favourites lists' side: the chooser screen, the error screen's
  // title and message for a channel the line-up lacks, the source flag and
  // the receiver's own channel steps and tune.
  std::string_view FavListScreen;   // "xmfavlist.skin"
  std::string_view FavouritesTitle; // "XM Favorites"
  std::string_view MissingChannelMessage;
  bool RadioState::*IsActive;
  void (*ChannelUp)();
  void (*ChannelDown)();
  void (*Tune)(int32_t channel);
};

const ChannelSide& XMChannelSide();
const ChannelSide& SRChannelSide();

// The side's table, favourites, and a debug line with its prefix.
std::vector<ChannelInfo>& SideChannels(const ChannelSide& side);
std::vector<std::string>& SideFavs(const ChannelSide& side);
void SideDebugLog(const ChannelSide& side, std::string_view text);

}  // namespace dw
