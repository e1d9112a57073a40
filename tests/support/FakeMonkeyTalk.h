#pragma once
// A scripted navigation program link for the link form's tests: every
// member answers from a shared script a test sets, records its call, and
// throws (a failing call) when the script says so. The script outlives the
// object, so a test reads what was called after the link is released.
//
//   auto program = std::make_shared<FakeMonkeyProgram>();
//   RegisterFakeMonkeyTalk(platform.Runtime(), program);
//   program->routeActive = true; ...
//   app().navigation.mapmonkey.form.Form_Load();
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "navigation/mapmonkey/MonkeyTalk.h"
#include "platform/Runtime.h"

namespace dw::test {

struct FakeMonkeyProgram {
  bool running = true;
  // Connected reads true once SetConnected(true) was asked this often.
  int asksBeforeLinked = 1;
  int connectAsks = 0;
  int16_t satellites = 7;
  MonkeyLocation location{"Main Street", "Springfield", "62701"};
  std::string eta = "12:30";
  std::string etr = "25";
  int16_t currentManeuver = -1;
  std::string maneuverText;
  bool routeActive = true;
  // The answer to a Request by its text; `answer` for any other.
  std::map<std::string, std::string> answers;
  std::string answer;
  // Members (by name, "Request" ...) that throw as a failing call does.
  std::set<std::string> failing;
  // Every call, "SetParentWindow 5 false", "Request Remaining D3Request" ...
  std::vector<std::string> calls;
  // Also told of every call, for a test that orders them among its own.
  std::function<void(const std::string&)> onCall;
  MonkeyTalkEvents* sink = nullptr;
  int made = 0;
  int released = 0;
};

class FakeMonkeyTalk final : public MonkeyTalk {
 public:
  explicit FakeMonkeyTalk(std::shared_ptr<FakeMonkeyProgram> p) : p_(std::move(p)) { ++p_->made; }
  ~FakeMonkeyTalk() override { ++p_->released; }

  bool Connected() override { return Call("Connected"), p_->running && p_->connectAsks >= p_->asksBeforeLinked; }
  void SetConnected(bool on) override {
    Call("SetConnected");
    if (on) ++p_->connectAsks;
  }
  bool ProgramRunning() override { return Call("ProgramRunning"), p_->running; }
  int16_t SatelliteCount() override { return Call("SatelliteCount"), p_->satellites; }
  MonkeyLocation GetLocation() override { return Call("GetLocation"), p_->location; }
  std::string ETA() override { return Call("ETA"), p_->eta; }
  std::string ETR() override { return Call("ETR"), p_->etr; }
  bool RefreshRoute() override { return Call("RefreshRoute"), true; }
  std::string ManeuverText(int16_t index) override {
    return Call("ManeuverText", std::to_string(index)), p_->maneuverText;
  }
  int16_t CurrentManeuver() override { return Call("CurrentManeuver"), p_->currentManeuver; }
  std::string Request(const std::string& request, const std::string& kind) override {
    Call("Request", request + " " + kind);
    const auto found = p_->answers.find(request);
    return found != p_->answers.end() ? found->second : p_->answer;
  }
  bool RouteActive() override { return Call("RouteActive"), p_->routeActive; }
  std::string SetParentWindow(uint64_t window, bool detach) override {
    Call("SetParentWindow", std::to_string(window) + (detach ? " true" : " false"));
    return {};
  }
  void Advise(MonkeyTalkEvents* sink) override { p_->sink = sink; }

 private:
  void Call(const std::string& member, const std::string& args = "") {
    p_->calls.push_back(args.empty() ? member : member + " " + args);
    if (p_->onCall) p_->onCall(p_->calls.back());
    if (p_->failing.count(member)) throw MonkeyTalkError(member + " failed");
  }
  std::shared_ptr<FakeMonkeyProgram> p_;
};

inline void RegisterFakeMonkeyTalk(platform::Runtime& runtime, const std::shared_ptr<FakeMonkeyProgram>& program) {
  runtime.Objects().Register(kMonkeyTalkName, [program]() -> std::unique_ptr<platform::Object> {
    return std::make_unique<FakeMonkeyTalk>(program);
  });
}

}  // namespace dw::test
