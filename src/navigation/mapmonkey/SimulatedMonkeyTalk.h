#pragma once
// The navigation program simulated from a script (MonkeyScript.h), for
// machines without the program: it runs at once, links on the third tick of
// the link's connect timer, and plays one record a second of the loop's
// clock. Each record answers the GGA and RMC requests, the address, the
// arrival texts, the satellite count and the route flag; a ManeuverUpdate
// goes out whenever distance, type or street change. Past the last record
// the program ends: MapMonkeyClosed(0), and every call fails from then on.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "navigation/mapmonkey/MonkeyScript.h"
#include "navigation/mapmonkey/MonkeyTalk.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"

namespace dw {

class SimulatedMonkeyTalk final : public MonkeyTalk {
 public:
  SimulatedMonkeyTalk(platform::EventLoop& loop, std::vector<MonkeyRecord> records);
  ~SimulatedMonkeyTalk() override;

  bool Connected() override;
  void SetConnected(bool on) override;
  bool ProgramRunning() override { return running_; }
  int16_t SatelliteCount() override { return Now().Satellites; }
  MonkeyLocation GetLocation() override { return Now().Location; }
  std::string ETA() override { return Now().ETA; }
  std::string ETR() override { return Now().ETR; }
  bool RefreshRoute() override;
  std::string ManeuverText(int16_t index) override;
  int16_t CurrentManeuver() override;
  std::string Request(const std::string& request, const std::string& kind) override;
  bool RouteActive() override { return Now().RouteActive; }
  std::string SetParentWindow(uint64_t window, bool detach) override;
  void Advise(MonkeyTalkEvents* sink) override;

  // The last kMaxRecorded calls of SetParentWindow and Request, oldest first.
  static constexpr size_t kMaxRecorded = 64;
  const std::deque<std::pair<uint64_t, bool>>& ParentWindows() const { return parents_; }
  const std::deque<std::string>& Requests() const { return requests_; }

 private:
  // The sink, shared with the events queued on the loop.
  struct SinkSlot {
    MonkeyTalkEvents* sink = nullptr;
  };

  // The record of this second; throws once the program has ended.
  const MonkeyRecord& Now() const;
  void NextSecond();
  void ReportManeuver();
  void Post(std::function<void(MonkeyTalkEvents&)> event);

  platform::EventLoop& loop_;
  std::vector<MonkeyRecord> records_;
  std::shared_ptr<SinkSlot> slot_ = std::make_shared<SinkSlot>();
  platform::Timer seconds_;
  size_t at_ = 0;
  bool running_ = true;
  int connectAsks_ = 0;
  bool reported_ = false;
  int32_t reportedDistance_ = 0;
  std::string reportedType_;
  std::string reportedStreet_;
  std::deque<std::pair<uint64_t, bool>> parents_;
  std::deque<std::string> requests_;
};

// Puts the link's maker into the factory: with dw.ini's "mapmonkeysim"
// naming a script (absolute, or in the config folder) it makes the
// simulated program; otherwise none, as where the program is not installed.
void RegisterMonkeyTalk(platform::ObjectFactory& factory, platform::EventLoop& loop);

}  // namespace dw
