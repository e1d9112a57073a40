// Commands per second through Exec with neutral stages (no handlers, debug
// log off), with 0, 100 and 1000 exec-table rows that do not match (each row
// still costs the "||" test and the expansion test), and one "||" chain of
// 1000 parts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "command/EventNames.h"
#include "command/Exec.h"
#include "platform/FakeClock.h"
#include "platform/FakeDisplayModes.h"
#include "platform/HeadlessDisplay.h"
#include "platform/Runtime.h"
#include "screen/frmSkin.h"
#include "shell/App.h"

namespace {

// A fresh App on a headless platform with the main menu loaded and current.
class Dispatcher {
 public:
  Dispatcher() {
    runtime_ = std::make_unique<dw::platform::Runtime>(
        std::make_unique<dw::platform::FakeClock>(), std::make_unique<dw::platform::HeadlessDisplay>(800, 480),
        std::make_unique<dw::platform::FakeDisplayModes>(dw::platform::DisplayMode{800, 480, 32, 60}));
    dw::ResetApp();
    dw::app().runtime = runtime_.get();
    dw::BuildEventNames();
    menu = dw::NewScreen();
    menu->Tag = "menu.skin";
    dw::app().screen.Screens.push_back(menu);
    dw::app().screen.CurScreen = "menu.skin";
  }
  ~Dispatcher() { dw::ResetApp(); }

  dw::ScreenHandle menu;

 private:
  std::unique_ptr<dw::platform::Runtime> runtime_;
};

void BM_ExecOneCommand(benchmark::State& state) {
  Dispatcher d;
  for (int i = 0; i < state.range(0); ++i)
    dw::app().command.ExecTable.push_back({"row" + std::to_string(i), "play", ""});
  for (auto _ : state) dw::Exec("\"play\"", d.menu);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExecOneCommand)->Arg(0)->Arg(100)->Arg(1000);

void BM_ExecChainOf1000(benchmark::State& state) {
  Dispatcher d;
  std::string chain = "\"play";
  for (int i = 1; i < 1000; ++i) chain += "||play";
  chain += '"';
  for (auto _ : state) dw::Exec(chain, d.menu);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ExecChainOf1000);

}  // namespace
