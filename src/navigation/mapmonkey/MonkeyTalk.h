#pragma once
// The navigation program's link object, made by the object factory under
// kMonkeyTalkName. The link form calls only these members. A member that
// cannot do its work (the program gone, no back end) throws MonkeyTalkError;
// the callers skip that step and go on with what they had.
//
// Events come to the sink given to Advise: the object posts each one to the
// event loop, where it reaches the sink at once. After Advise(nullptr) or the
// object's end, events still queued reach no one.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/system/ObjectFactory.h"

namespace dw {

inline constexpr const char* kMonkeyTalkName = "MonkeyTalk.Link";
// The one request kind the front end sends.
inline constexpr const char* kMonkeyRequestKind = "D3Request";

class MonkeyTalkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The present address as the program reports it.
struct MonkeyLocation {
  std::string Street;
  std::string City;
  std::string Zip;
};

class MonkeyTalkEvents {
 public:
  virtual ~MonkeyTalkEvents() = default;
  // The program has ended.
  virtual void MapMonkeyClosed(int32_t exitCode) = 0;
  // A new next maneuver: metres to it, its type, the street it leads into.
  virtual void ManeuverUpdate(int32_t distance, const std::string& type, const std::string& street) = 0;
};

class MonkeyTalk : public platform::Object {
 public:
  // True once the link to the running program is up.
  virtual bool Connected() = 0;
  // True asks for the link.
  virtual void SetConnected(bool on) = 0;
  // The program runs and can be linked.
  virtual bool ProgramRunning() = 0;
  // Satellites in use.
  virtual int16_t SatelliteCount() = 0;
  virtual MonkeyLocation GetLocation() = 0;
  // Arrival time and time remaining; "?" when not known.
  virtual std::string ETA() = 0;
  virtual std::string ETR() = 0;
  // Called before the route is read; always answers true.
  virtual bool RefreshRoute() = 0;
  // Four leading characters, then the maneuver's name.
  virtual std::string ManeuverText(int16_t index) = 0;
  // The next maneuver's index; below 0 when there is none.
  virtual int16_t CurrentManeuver() = 0;
  // Any value the program answers to; kind is kMonkeyRequestKind.
  virtual std::string Request(const std::string& request, const std::string& kind) = 0;
  // A route is being guided.
  virtual bool RouteActive() = 0;
  // Window 0 with detach true takes the program's window out of ours; a
  // window with false places it inside that window.
  virtual std::string SetParentWindow(uint64_t window, bool detach) = 0;
  virtual void Advise(MonkeyTalkEvents* sink) = 0;
};

}  // namespace dw
