// The indicator update of a screen with 60 indicators whose states do not
// change (built-in codes of several families, custom and unknown codes),
// next to its baseline measured in the same run: the 60 indicator-state
// calls alone. The counter "x_state_calls" is the update's time as a
// multiple of the baseline's; the work of the update besides asking is the
// gate, the blink mark and one comparison per indicator.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/FakeClock.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "support/HeadlessBench.h"
#include "values/GetIndicatorState.h"
#include "values/IndicatorValues.h"

namespace {


constexpr const char* kCodes[] = {"repeat", "shuffle", "shift", "caps",    "toppl",     "fmam",
                                  "!heat",  "mute",    "scan",  "weather", "customfan", "pty"};

class IndicatorScreen {
 public:
  IndicatorScreen() : runtime_(dw::bench::StartHeadlessApp()) {
    dw::App& a = dw::app();
    dw::InstallIndicatorStates();
    screen = dw::NewScreen();
    screen->Tag = "menu.skin";
    screen->OW = screen->W = 800;
    screen->OH = screen->H = 480;
    a.screen.Screens.push_back(screen);
    a.screen.CurScreen = "menu.skin";
    a.shell.audiorepeat = true;
    for (int i = 0; i < 60; ++i) {
      const std::string code = kCodes[i % std::size(kCodes)];
      screen->AddInd("I," + std::to_string(i % 10 * 80) + "," + std::to_string(i / 10 * 80) + ",60,60,\"" + code +
                     "\"");
      codes.push_back(code);
    }
    screen->Window().Show();
    screen->UpdateIndicators();  // every state known from here on
  }
  ~IndicatorScreen() { dw::ResetApp(); }

  dw::platform::FakeClock& FakeClock() { return static_cast<dw::platform::FakeClock&>(runtime_->GetClock()); }

  dw::ScreenHandle screen;
  std::vector<std::string> codes;

 private:
  std::unique_ptr<dw::platform::Runtime> runtime_;
};

void BM_UpdateIndicatorsVsStateCalls(benchmark::State& state) {
  IndicatorScreen s;
  dw::SkinForm& f = *s.screen;
  auto update = [&] { f.UpdateIndicators(); };
  auto calls = [&] {
    for (const std::string& code : s.codes) benchmark::DoNotOptimize(dw::GetIndicatorState(code, s.screen));
  };
  double updateNs = 0, callsNs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.FakeClock().Advance(std::chrono::milliseconds(200));
    callsNs += dw::bench::NsOnce(calls);
    state.ResumeTiming();
    updateNs += dw::bench::NsOnce(update);
  }
  state.counters["x_state_calls"] = callsNs > 0 ? updateNs / callsNs : 0;
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_UpdateIndicatorsVsStateCalls);

}  // namespace
