// The label resolver per part, on a main menu with a custom list: a code of
// the first whole-code row ("activesource"), one of the last row
// ("cllines"), a code no family knows, and a four-part code. Each reports
// "x_first_row": its time per part over the first-row code's, measured in
// the same run (at most 2 for the last row and the miss). "mem" and "time"
// are reported by themselves: they read the system each time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/Runtime.h"
#include "screen/frmSkin.h"
#include "shell/App.h"
#include "support/HeadlessBench.h"
#include "touchlist/TouchList.h"
#include "values/LabelText.h"

namespace {

double ThreadNs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

class Menu {
 public:
  Menu() : runtime_(dw::bench::StartHeadlessApp()) {
    dw::App& a = dw::app();
    menu = dw::NewScreen();
    menu->Tag = "menu.skin";
    menu->ShowCL = true;
    for (int i = 0; i < 20; ++i) menu->CL->AddItem("item" + std::to_string(i));
    a.screen.Screens.push_back(menu);
    a.screen.CurScreen = "menu.skin";
    a.shell.timeformat = "hh:nn";
  }
  ~Menu() { dw::ResetApp(); }

  dw::ScreenHandle menu;

 private:
  std::unique_ptr<dw::platform::Runtime> runtime_;
};

// Nanoseconds per call of code, the best of five rounds.
double NsPerCall(const std::string& code, const std::string& format, int calls) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const double start = ThreadNs();
    for (int i = 0; i < calls; ++i) benchmark::DoNotOptimize(dw::GetLabelText(code, format));
    best = std::min(best, (ThreadNs() - start) / calls);
  }
  return best;
}

// Resolves code (of parts parts) in the loop; reports ns per part and the
// ratio to the first-row code measured right after.
void Resolve(benchmark::State& state, const std::string& code, const std::string& format, int parts,
             const char* expect) {
  Menu menu;
  // nullptr: any text but none.
  const std::string got = dw::GetLabelText(code, format);
  if (expect ? got != expect : got.empty()) state.SkipWithError("the code did not give its text");
  const double start = ThreadNs();
  for (auto _ : state) benchmark::DoNotOptimize(dw::GetLabelText(code, format));
  const double perPart = (ThreadNs() - start) / static_cast<double>(state.iterations()) / parts;
  const double firstRow = NsPerCall("activesource", "", 100000);
  state.counters["ns_per_part"] = perPart;
  state.counters["first_row_ns"] = firstRow;
  state.counters["x_first_row"] = firstRow > 0 ? perPart / firstRow : 0;
  state.SetItemsProcessed(state.iterations() * parts);
}

void BM_LabelFirstRowHit(benchmark::State& state) { Resolve(state, "activesource", "", 1, ""); }
BENCHMARK(BM_LabelFirstRowHit);

void BM_LabelLastRowHit(benchmark::State& state) { Resolve(state, "cllines", "", 1, nullptr); }
BENCHMARK(BM_LabelLastRowHit);

void BM_LabelMiss(benchmark::State& state) { Resolve(state, "nosuchcode", "", 1, ""); }
BENCHMARK(BM_LabelMiss);

void BM_LabelFourParts(benchmark::State& state) {
  Resolve(state, "dwscreen||= / ||clpos||=x", "", 4, "menu.skin / 1x");
}
BENCHMARK(BM_LabelFourParts);

void BM_LabelMem(benchmark::State& state) {
  Menu menu;
  for (auto _ : state) benchmark::DoNotOptimize(dw::GetLabelText("mem", ""));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelMem);

void BM_LabelTime(benchmark::State& state) {
  Menu menu;
  for (auto _ : state) benchmark::DoNotOptimize(dw::GetLabelText("time", "\"hh:nn:ss\""));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelTime);

}  // namespace
