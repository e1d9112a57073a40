#pragma once
// The radio subsystem's share of the program-wide state: which radio source
// plays, the FM/AM tuner's state, the tuned frequency and preset, the RDS
// texts, the satellite line-ups, the receiver controls and the HD Radio
// receiver's state. The satellite receivers are not driven yet: until they
// are, their line-ups stay empty.
//
// Kept elsewhere, one copy each: the station search (PresetSearch, the
// dispatcher's), scan mode, the RDS switches AF and TA and the source to
// resume (ScanOn, RDSAF, RDSTA, WasRadio: the start-up's, kept in resume.ini).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "radio/ChannelInfo.h"
#include "radio/PresetSearchState.h"
#include "radio/RadioRdsState.h"
#include "radio/RadioHooks.h"
#include "radio/SharkState.h"
#include "radio/receivers/SatelliteHooks.h"
#include "platform/windows/WindowHandle.h"

namespace dw {

class RadioDevice;
class RdsDecoder;
class ReceiverControls;
class V4l2Io;

// One station of the Radiator program's table: frequency in 10 kHz units
// (0 none) and name.
struct RadiatorStation {
  int16_t Frequency = 0;
  std::string Name;
};

struct RadioState {
  // The FM/AM radio, XM or Sirius is the active source.
  bool RadioIsActive = false;
  bool XMIsActive = false;
  bool SRIsActive = false;
  // FM in 10 kHz units, AM in kHz; FM lies above 1710.
  int16_t RadioFreq = 0;
  // The FM band's ends in the same units: 8750 to 10790, 8790 on from the
  // HD Radio receiver.
  int32_t FMMinFreq = 8750;
  int32_t FMMaxFreq = 10790;

  // The tuner of the chosen back end was started and not stopped (it may
  // be on, muted, in the background while another source plays).
  bool RadioPowered = false;
  bool RadioMuted = false;
  // Forced mono.
  bool RadioMono = false;
  // A seek, a search or a test of an alternative frequency runs; the last
  // seek went up.
  bool SeekBusy = false;
  bool SeekUpward = false;
  // The outside radio program's or helper's window; 0 while none was found.
  platform::WindowHandle RadioWindow = 0;
  // The radio card library's path (the program folder's radio_IO.dll).
  std::string RadioIOPath;
  // The Radiator program's stations, read from its radiator.ini.
  std::array<RadiatorStation, 24> RadiatorStations{};
  // The HD Radio back end was started.
  bool HDRadioActive = false;
  // The audio preset for traffic announcements ("TA" when its file exists)
  // and the one saved aside while an announcement plays.
  std::string TAPreset;
  std::string TAPresetTmp;
  // The tuner device of back ends 1, 2 and 7 (opened by the radio's start;
  // none while no device answers).
  std::shared_ptr<RadioDevice> Device;
  // The "radiodevice" value last found to name no device (told once).
  std::optional<std::string> MissingDevice;
  // The system calls the radio tuners (/dev/radioN) are reached through;
  // none: the system's own. Tests put a device of their own here.
  std::shared_ptr<V4l2Io> TunerIo;
  // The RDS decoder the tuner device feeds (made with the device).
  std::shared_ptr<RdsDecoder> Rds;
  // Heartbeat ticks to wait before the next alternative frequency is tried,
  // and the tests in a row that found none.
  int32_t AFWaitTicks = 0;
  int32_t AFFailCount = 0;
  // The alternative frequencies and the traffic announcement.
  RadioRDSState RDSState;
  // The operations of the radio's other parts that start and stop call.
  RadioHooks Hooks;
  // The XM and Sirius receivers' steps that other parts own.
  SatelliteHooks Satellite;

  // RDS: station name and text, programme-type mode and a pending
  // programme-type seek; signal 0 to 15 and stereo as the screens show them.
  bool RDSPTY = false;
  bool PTYSeekPending = false;
  std::string RDSName;
  std::string RDSText;
  int32_t RadioSignal = 0;
  bool RadioStereo = false;
  // The decoder's last record: the programme type's name ("" for type 0),
  // the traffic programme and announcement flags, the programme code and
  // the share of bad blocks (0 to 127; 50 and more is poor reception).
  std::string RadioPTYText;
  bool RDSTP = false;
  bool RDSTAOn = false;
  int16_t RDSPI = 0;
  int32_t RDSErrorLevel = 0;
  // The station's alternative frequencies in 10 kHz units: RDSAFCount of
  // them, the list one entry longer.
  int32_t RDSAFCount = 0;
  std::vector<int16_t> RDSAFList;
  // The programme code of the station tuned as known (its preset's, else
  // the decoder's); 0 after every change of frequency. Codes from &H8000
  // on read negative.
  int16_t RadioPI = 0;
  // The programme-type names, RDS or RBDS, entry 0 empty.
  std::array<std::string, 32> PTYNames{};
  // The frequency a programme-type search started from; none while no
  // search runs (a seek that wraps ends the search once it passes it).
  std::optional<int32_t> PTYSearchFrom;
  // The radioSHARK program's status line, volume in percent, and record
  // and mute button texts, as its window shows them.
  std::string SharkStatusText;
  std::string SharkVolumeText;
  std::string SharkRecText;
  std::string SharkMuteText;
  // The radioSHARK back end: started or not, the band, the recording.
  SharkState Shark;
  // Seconds on the current station while scanning; -1 when not scanning.
  int32_t ScanCounter = -1;
  // The preset table beside the play list's arrays while the FM/AM radio is
  // the active source, from index 1: the identification column ("&H" and
  // the RDS programme code) and the further columns (once named PresetFreqs
  // and PresetNames); PresetIndex is the
  // preset number of the station tuned, 0 or less for none. While the radio
  // plays, its preset names stand in the play list's titles from index 1 on.
  std::vector<std::string> PresetPICodes{""};
  std::vector<std::string> PresetExtras{""};
  int16_t PresetIndex = 0;
  // "next" and "prev" step through the presets rather than tune.
  bool PresetModeOn = false;
  // The presets came from a preset file of their own: they are not saved.
  bool LocalMode = false;
  // The station tuned was lost to another one heard on its frequency: no
  // preset counts as current while it is set.
  bool AFLost = false;
  // The automatic station search's own state (its flag is the dispatcher's).
  PresetSearchState Search;

  // The satellite channel tables: entry 0 the tuned channel's record, always
  // there; entries 1 on the line-up, in arrival order until it is complete,
  // then by number.
  std::vector<ChannelInfo> XMChannels{ChannelInfo{}};
  std::vector<ChannelInfo> SRChannels{ChannelInfo{}};
  // The favourites lists: entry 0 the number of the list in use, "0" while
  // none is chosen; entries 1 on one list each ("Rock,005,012").
  std::vector<std::string> XMFavs{"0"};
  std::vector<std::string> SRFavs{"0"};
  // A favourites list stood in the table this power cycle (read from the
  // file, or made): the file is then written at power-off even with no list
  // left, so that a deleted list stays deleted. Whatever makes a list sets it.
  bool XMFavListsSeen = false;
  bool SRFavListsSeen = false;
  // The channel the receiver last reported active; 0 none since power-up
  // (its line-up entry is XMFindChannel's).
  int32_t XMCurrentTunedChannel = 0;
  int32_t SRCurrentTunedChannel = 0;
  // The channel tuned before the last channel change ("recall"); 0 none.
  int32_t XMPreviousChannel = 0;
  int32_t SRPreviousChannel = 0;
  // Non-zero while a hand-over to the source waits for the radio's power-up
  // (the channel to tune then).
  int32_t XMTuneTo = 0;
  int32_t SRTuneTo = 0;
  // The channel from the cache.
  int32_t XMLastChannel = 0;
  int32_t SRLastChannel = 0;
  // Open was asked and neither PortOpened nor ErrorRadioNotFound has come.
  bool XMPortOpening = false;
  bool SRPortOpening = false;
  // No radio answered on the port; the control could not be made or opened.
  // Both kept until the program ends (the device check's screen asks for a
  // restart).
  bool XMRadioNotFound = false;
  bool SRRadioNotFound = false;
  bool XMRadioNotRegistered = false;
  bool SRRadioNotRegistered = false;
  // Signal levels 0 to 3 as the last SignalStrength gave them (kept as
  // given; the labels show them).
  int32_t XMSatelliteSignal = 0;
  int32_t XMTerrestrialSignal = 0;
  int32_t SRSatelliteSignal = 0;
  int32_t SRTerrestrialSignal = 0;
  // The whole line-up has arrived since the last power-up.
  bool XMLineupComplete = false;
  bool SRLineupComplete = false;
  // Sirius: the radio is not activated (it plays only its preview channel);
  // the antenna's state as the "srantenna" label shows it; the line-up
  // fetch runs, is paused while the signal is acquired, and the channel it
  // reached.
  bool SRNotActivated = false;
  std::string SRAntennaStatus;
  bool SRFetchRunning = false;
  bool SRFetchPaused = false;
  int32_t SRFetchChannel = 0;

  // The receiver controls MainWindow.oHD, oXM and oSR and the queue their
  // events wait in (made on first use).
  std::shared_ptr<ReceiverControls> Receivers;

  // HD Radio: a TunerTuned came since the last power-up; the receiver said
  // no radio answers on its port; its control could not be made or opened
  // (both kept until the program ends).
  bool HDRadioTuned = false;
  bool HDRadioNotFound = false;
  bool HDRadioNotRegistered = false;
  // Digital reception, the sub-channel received (1 when digital reception
  // starts), the station's number of sub-channels, the signal 0 to 65535
  // and the artist and title each sub-channel sends (1 to 6 used).
  bool HDActiveState = false;
  int16_t HDSubChannel = 0;
  int16_t HDSubCount = 0;
  int32_t HDSignal = 0;
  std::array<std::string, 7> HDArtists{};
  std::array<std::string, 7> HDTitles{};
  // The frequency of the previous TunerTuned: a lower one during the
  // station search means the band came round.
  int32_t HDLastTunedFreq = 0;
};

}  // namespace dw
