#pragma once
// The current GPS fix and how the poll gets it. The fix's values are
// written only by the GPS sources (the poll, the custom fields of
// "setlabel", the GPS object and the map program's link); every other part
// of the program reads them here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "navigation/DeviceWarning.h"
#include "navigation/gps/NmeaSentenceTable.h"
#include "platform/loop/Clock.h"
#include "platform/system/SystemClockSetter.h"

namespace dw {

// What the receiver's sentences said lately, for the rules that weigh one
// kind against another. Forgotten when the port opens a device afresh.
struct NmeaRecent {
  // When each kind last came, on the steady clock.
  std::optional<platform::SteadyTime> Gga, Rmc, Gsa;
  bool GgaFix = false;  // the last GGA's quality was a fix (1 to 6)
  bool RmcFix = false;  // the last RMC's status was "A"
  // A latitude and longitude were read: until then no fix is valid.
  bool PositionRead = false;
  // Counts the receiver's seconds: each RMC begins one, or each GGA of a
  // receiver that sends no RMC.
  uint32_t Second = 0;
  // The satellites in use the GSA sentences of second GsaSecond listed so far.
  uint32_t GsaSecond = 0;
  int GsaInUse = 0;
};

// What the poll keeps between calls.
struct GpsPollState {
  // Received text not yet ended by a line feed; kept below kMaxGpsBuffer.
  std::string GPSBuffer;
  // The last poll that got data or restarted the port, on the steady clock;
  // unset until the first poll, which starts the count.
  platform::SteadyTime GPSTimer{};
  bool GPSTimerSet = false;
  // The receiver stays silent since the last restart was logged.
  bool SilenceLogged = false;
  NmeaRecent Recent;
  // The port's count of opens when Recent was last started afresh.
  uint32_t PortOpens = 0;
  DeviceWarning BadChecksum{"GPS"};
  DeviceWarning CutShort{"GPS"};
  DeviceWarning Overflow{"GPS"};
  DeviceWarning TooManyKinds{"GPS"};
  // The clock could not be set: written once a run.
  bool ClockWarned = false;
};

struct GpsHooks {
  // The map program's link (Map Monkey): its answer to a request of a kind
  // ("GetNMEA|GGA", "D3Request"), one NMEA sentence without a line end, ""
  // when the call failed. Empty until the link installs it; the poll then
  // reads the serial receiver even while the link is up.
  std::function<std::string(const std::string& request, const std::string& kind)> MapMonkeyRequest;
};

struct GpsState {
  double GPSLat = 0;  // decimal degrees, south negative
  double GPSLon = 0;  // decimal degrees, west negative
  double GPSAlt = 0;  // metres
  double GPSSpeed = 0;  // knots
  int16_t GPSHeading = 0;  // whole degrees
  int16_t GPSSats = 0;
  bool GPSValid = false;
  // The picture of the next maneuver ("MM_TurnLeft.jpg"); "" for none.
  std::string ManeuverPic;
  // The last line of every NMEA kind seen.
  NmeaSentenceTable NMEASentences;

  GpsPollState Poll;
  GpsHooks Hooks;
  // Sets the wall clock from the receiver ("gpstime"); none in a fresh
  // state, so that only the running program, which installs the real one,
  // can ever change the machine's clock.
  std::shared_ptr<platform::SystemClockSetter> ClockSetter;
};

}  // namespace dw
