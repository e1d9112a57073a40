#pragma once
// What tells the XM side from the Sirius side: the slot, the names in the
// log lines and messages, the setting and the state fields. The procedures
// of both sides are written once over this table.
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/RadioState.h"
#include "radio/receivers/ReceiverControls.h"
#include "radio/receivers/SatelliteControl.h"
#include "shell/Settings.h"

namespace dw {

struct SatelliteSide {
  ReceiverSlot Slot;
  bool Sirius;
  std::string_view Code;       // "XM": "XMPowerON", "XMON", "XMTuneTo"
  std::string_view Prefix;     // "XM---> "
  std::string_view EventStem;  // "oXM_XMEvent"
  std::string_view ClassName;  // "XMComm"
  std::string_view NotFoundSubject;
  std::string_view NotFoundMessage;
  std::string_view PortZeroMessage;
  std::string_view NotFoundCheckMessage;
  std::string_view NotRegisteredMessage;
  int16_t SettingsValues::*Port;
  bool SettingsValues::*Simulated;
  bool RadioState::*IsActive;
  int32_t RadioState::*TuneTo;
  int32_t RadioState::*CurrentTunedChannel;
  int32_t RadioState::*PreviousChannel;
  bool RadioState::*PortOpening;
  bool RadioState::*RadioNotFound;
  bool RadioState::*RadioNotRegistered;
  int32_t RadioState::*SatelliteSignal;
  int32_t RadioState::*TerrestrialSignal;
  bool RadioState::*LineupComplete;
  std::vector<ChannelInfo> RadioState::*Channels;
  std::vector<std::string> RadioState::*Favs;
  SatelliteSideHooks SatelliteHooks::*Hooks;
  // The source's side: the channel from the cache, the mixer line and the
  // player's line input that carry the sound, what resume.ini remembers
  // ("WasRadio") and the folder of the channels' pictures.
  int32_t RadioState::*LastChannel;
  int16_t SettingsValues::*Line;
  bool SettingsValues::*LineInPlugin;
  std::string SettingsValues::*LineInPar;
  int16_t WasRadioCode;
  std::string_view ArtFolder;  // "XMArt/" under the program folder
};

const SatelliteSide& XMSide();
const SatelliteSide& SRSide();

// The side's control; nullptr while none was made.
SatelliteControl* SideControl(const SatelliteSide& side);
// A debug log line with the side's prefix (written only with its debug
// switch on).
void SideLog(const SatelliteSide& side, std::string_view text);
SatelliteSideHooks& SideHooks(const SatelliteSide& side);
// "True" or "False".
std::string_view SideBool(bool value);

// The procedures both sides share.
void SatellitePoweredOn(const SatelliteSide& side);
void HandleSatelliteEvent(const SatelliteSide& side, const SatelliteEventArgs& args);

}  // namespace dw
