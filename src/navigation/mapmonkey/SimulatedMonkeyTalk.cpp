/*
 * Plays the records on a one-second timer. Queries read the current record through one accessor
 * that throws once playback is over, while events travel through the loop to whichever sink is set
 * when they are delivered. The sink sits in a slot shared with the queued events, which lets them
 * outlive the object harmlessly. The factory's maker at the end builds the object only when a
 * script could be loaded.
 */
#include "navigation/mapmonkey/SimulatedMonkeyTalk.h"

#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// The load asks for the link once, then each connect tick asks again: the
// third tick finds it up.
constexpr int kAsksBeforeLinked = 4;

template <class T>
void KeepLastMonkeyCall(std::deque<T>& list, T value) {
  // Dropping the oldest first keeps the list at 64 entries at most.
  if (list.size() >= SimulatedMonkeyTalk::kMaxRecorded) list.pop_front();
  list.push_back(std::move(value));
}

}  // namespace

SimulatedMonkeyTalk::SimulatedMonkeyTalk(platform::EventLoop& loop, std::vector<MonkeyRecord> records)
    : loop_(loop), records_(std::move(records)), seconds_(loop, 1000) {
  seconds_.SetOnTimer([this] { NextSecond(); });
}

// Queued events still hold the slot; emptying it turns them into no-ops.
SimulatedMonkeyTalk::~SimulatedMonkeyTalk() { slot_->sink = nullptr; }

const MonkeyRecord& SimulatedMonkeyTalk::Now() const {
  // Static, so the reference returned for an empty script stays valid after the call.
  static const MonkeyRecord kNothing;
  if (!running_) throw MonkeyTalkError("the navigation program has ended");
  return at_ < records_.size() ? records_[at_] : kNothing;
}

bool SimulatedMonkeyTalk::Connected() { return running_ && connectAsks_ >= kAsksBeforeLinked; }

void SimulatedMonkeyTalk::SetConnected(bool on) {
  if (!running_) throw MonkeyTalkError("the navigation program has ended");
  // Asking with false neither drops the link nor resets the count.
  if (on && connectAsks_ < kAsksBeforeLinked) ++connectAsks_;
}

bool SimulatedMonkeyTalk::RefreshRoute() {
  // Called only for its throw once the program has ended.
  Now();
  return true;
}

std::string SimulatedMonkeyTalk::ManeuverText(int16_t) {
  Now();
  return {};
}

int16_t SimulatedMonkeyTalk::CurrentManeuver() {
  Now();
  return -1;
}

std::string SimulatedMonkeyTalk::Request(const std::string& request, const std::string& kind) {
  const MonkeyRecord& r = Now();
  // Recorded before the kind is checked, so refused requests show up as well, for example
  // "GetNMEA|GGA|D3Request".
  KeepLastMonkeyCall(requests_, request + "|" + kind);
  if (kind != kMonkeyRequestKind) return {};
  if (request == "GetNMEA|GGA") return r.GGA;
  if (request == "GetNMEA|RMC") return r.RMC;
  return {};
}

std::string SimulatedMonkeyTalk::SetParentWindow(uint64_t window, bool detach) {
  Now();
  KeepLastMonkeyCall(parents_, std::make_pair(window, detach));
  return {};
}

void SimulatedMonkeyTalk::Advise(MonkeyTalkEvents* sink) {
  slot_->sink = sink;
  if (sink && running_) {
    // Forgetting the last report makes a new sink receive the present maneuver even if it has not
    // changed.
    reported_ = false;
    ReportManeuver();
  }
}

void SimulatedMonkeyTalk::NextSecond() {
  if (!running_) return;
  // The last record also lasts until the next tick: with one record, 0 + 1 < 1 fails on the first
  // tick and the program ends.
  if (at_ + 1 < records_.size()) {
    ++at_;
    ReportManeuver();
    return;
  }
  // Cleared before the event is posted, so a sink that calls back while handling the close already
  // gets the error.
  running_ = false;
  seconds_.SetEnabled(false);
  Post([](MonkeyTalkEvents& sink) { sink.MapMonkeyClosed(0); });
}

void SimulatedMonkeyTalk::ReportManeuver() {
  if (at_ >= records_.size()) return;
  const MonkeyRecord& r = records_[at_];
  if (reported_ && r.Distance == reportedDistance_ && r.Type == reportedType_ && r.Street == reportedStreet_) return;
  reported_ = true;
  reportedDistance_ = r.Distance;
  reportedType_ = r.Type;
  reportedStreet_ = r.Street;
  // The values are copied because the event may run after this object and its records are gone.
  Post([distance = r.Distance, type = r.Type, street = r.Street](MonkeyTalkEvents& sink) {
    sink.ManeuverUpdate(distance, type, street);
  });
}

void SimulatedMonkeyTalk::Post(std::function<void(MonkeyTalkEvents&)> event) {
  loop_.Post([slot = slot_, event = std::move(event)] {
    if (slot->sink) event(*slot->sink);
  });
}

void RegisterMonkeyTalk(platform::ObjectFactory& factory, platform::EventLoop& loop) {
  // The loop is held by reference and must outlive the registration; the setting is read anew each
  // time an object is made.
  factory.Register(kMonkeyTalkName, [&loop]() -> std::unique_ptr<platform::Object> {
    const std::string* setting = app().shell.Variables.Find("mapmonkeysim");
    if (!setting || text::TrimSpaces(*setting).empty()) return nullptr;
    std::string path = paths::ToSlashes(std::string(text::TrimSpaces(*setting)));
    if (path[0] != '/') path = ConfigPath(path);
    std::optional<std::vector<MonkeyRecord>> records = LoadMonkeyScript(path);
    if (!records) return nullptr;
    return std::make_unique<SimulatedMonkeyTalk>(loop, std::move(*records));
  });
}

}  // namespace dw
