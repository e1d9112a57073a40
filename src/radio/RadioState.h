#pragma once
// The radio subsystem's share of the program-wide state: which radio source
// plays, the tuned frequency and preset, the satellite line-ups and the HD
// Radio texts. The tuners and receivers are not driven yet: until they are,
// these keep their neutral values (no preset, empty line-ups, no digital
// reception).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "radio/ChannelInfo.h"

namespace dw {

struct RadioState {
  // The FM/AM radio, XM or Sirius is the active source.
  bool RadioIsActive = false;
  bool XMIsActive = false;
  bool SRIsActive = false;
  // FM in 10 kHz units, AM in kHz; FM lies above 1710.
  int16_t RadioFreq = 0;
  // The preset table beside the play list's arrays while the FM/AM radio is
  // the active source, from index 1: the identification column ("&H" and
  // the RDS programme code) and the further columns; PresetIndex is the
  // preset number of the station tuned, 0 or less for none. While the radio
  // plays, its preset names stand in the play list's titles from index 1 on.
  std::vector<std::string> PresetFreqs{""};
  std::vector<std::string> PresetNames{""};
  int16_t PresetIndex = 0;
  // "next" and "prev" step through the presets rather than tune.
  bool PresetModeOn = false;
  // The presets came from a preset file of their own: they are not saved.
  bool LocalMode = false;

  // The satellite line-ups: entry 0 a copy of the tuned channel, entries 1
  // on the channels by number. Empty while the receiver has said nothing.
  std::vector<ChannelInfo> XMChannels;
  std::vector<ChannelInfo> SRChannels;
  // The favourites lists: entry 0 the number of the list in use, "0" while
  // none is chosen. Empty until the receiver's lists are read.
  std::vector<std::string> XMFavs;
  std::vector<std::string> SRFavs;
  // The tuned channel's index in its line-up.
  int32_t XMCurrentChannelIndex = 0;
  int32_t SRCurrentChannelIndex = 0;
  // The channel tuned before the last channel change ("recall"); 0 none.
  int32_t XMFavListIndex = 0;
  int32_t SRFavListIndex = 0;

  // HD Radio: digital reception, the sub-channel tuned (0 to 6) and the
  // artist and title each sub-channel sends.
  bool HDActiveState = false;
  int16_t HDSubChannel = 0;
  std::array<std::string, 7> HDArtists{};
  std::array<std::string, 7> HDTitles{};
};

}  // namespace dw
