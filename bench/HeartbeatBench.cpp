// The screen heartbeat on a busy main menu (300 buttons, 60 labels, a held
// button that does not repeat): an idle tick, where no gate is open, and a
// full tick, where the screen refresh and the once-a-second work are due
// (the fake clock moves on a second before each). Debug log off. What the
// refresh and the indicators do themselves is not counted here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/loop/FakeClock.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "support/HeadlessBench.h"

namespace dw {

// Holds a button down as a touch-down leaves it.
struct HeartbeatTestAccess {
  static void Press(SkinForm& f, const std::string& command) {
    f.parts_->PressedCommand = command;
    f.parts_->TouchActive = true;
  }
};

}  // namespace dw

namespace {

class BusyMenu {
 public:
  BusyMenu() : runtime_(dw::bench::StartHeadlessApp()) {
    dw::App& a = dw::app();
    menu = dw::NewScreen();
    menu->Tag = "menu.skin";
    a.screen.Screens.push_back(menu);
    a.screen.CurScreen = "menu.skin";
    a.screen.Heartbeat.KnownScreenSize = {800, 480};
    a.shell.Variables.Set("screenrefresh", "10");
    a.shell.Variables.Set("igautosw", "false");
    for (int i = 0; i < 300; ++i)
      menu->AddBtn("B," + std::to_string(i % 20 * 40) + "," + std::to_string(i / 20 * 30) + ",40,30,\"cmd" +
                   std::to_string(i) + "\"");
    for (int i = 0; i < 60; ++i) {
      std::string line = "L," + std::to_string(i % 6 * 130) + "," + std::to_string(i / 6 * 45) +
                         ",130,20,255,255,255,12,\"Arial\",\"label" + std::to_string(i) + "\",\"\"";
      menu->Addlbl(line);
    }
    dw::HeartbeatTestAccess::Press(*menu, "\"CMD7\"");
    menu->IDLESet = 30000;  // far away: the count only climbs
    menu->Window().Show();
    menu->TimerUpdate_Timer();  // opens and closes both gates once
  }
  ~BusyMenu() { dw::ResetApp(); }

  dw::platform::FakeClock& Clock() { return static_cast<dw::platform::FakeClock&>(runtime_->GetClock()); }

  dw::ScreenHandle menu;

 private:
  std::unique_ptr<dw::platform::Runtime> runtime_;
};

void BM_HeartbeatIdleTick(benchmark::State& state) {
  BusyMenu busy;
  dw::SkinForm& menu = *busy.menu;
  for (auto _ : state) menu.TimerUpdate_Timer();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeartbeatIdleTick);

void BM_HeartbeatFullTick(benchmark::State& state) {
  BusyMenu busy;
  dw::SkinForm& menu = *busy.menu;
  int refreshes = 0;
  // Only counted: the refresh's own work is the live values' to measure.
  dw::app().screen.Hooks.UpdateScreen = [&](dw::SkinForm&) { ++refreshes; };
  for (auto _ : state) {
    busy.Clock().Advance(std::chrono::seconds(1));
    menu.TimerUpdate_Timer();
  }
  if (refreshes != state.iterations()) state.SkipWithError("a full tick did not refresh");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeartbeatFullTick);

}  // namespace
