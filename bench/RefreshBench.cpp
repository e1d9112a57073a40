// The screen refresh of a screen with 100 labels of mixed codes (program,
// clock, list, literal, variable choice, indicator choice, several parts,
// unknown, and tags the refresh leaves alone).
//  - BM_RefreshHundredLabels: "ms_per_refresh" (aim: at most 2).
//  - BM_RefreshUnchangedLabels: every label already shows its text;
//    "caption_writes" must stay 0, and "x_resolve_only" is the refresh's time
//    over the same labels resolved by GetLabelText alone, measured in the
//    same run (aim: at most 1.2).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "support/BenchScreen.h"
#include "support/HeadlessBench.h"
#include "touchlist/TouchList.h"
#include "values/LabelText.h"
#include "values/ScreenRefresh.h"

namespace {

double ThreadNs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Code and format of the labels, repeated to 100.
const std::vector<std::pair<std::string, std::string>> kCodes = {
    {"dwscreen", "\"\""},
    {"time", "\"hh:nn\""},
    {"screencount", "\"\""},
    {"cltext", "\"\""},
    {"clpos", "\"\""},
    {"dwscreen||= / ||screencount", "\"\""},
    {"=literal text", "\"\""},
    {"byvar;mode;=first<<=second", "\"\""},
    {"nosuchcode", "\"\""},
    {"date", "\"dd.mm.yyyy\""},
};
// Left alone by the refresh, or chosen by an indicator.
const std::vector<std::string> kOthers = {"!flash", "customdl", "byind;lit;=on<<=off"};

class HundredLabels {
 public:
  explicit HundredLabels(bool withOthers) : runtime_(dw::bench::StartHeadlessApp()) {
    dw::App& a = dw::app();
    a.shell.fastmode = 0;
    screen = dw::bench::ShownColourScreen();
    a.screen.Screens = {screen};
    a.shell.Variables.Set("mode", "1");
    screen->ShowCL = true;
    for (int i = 0; i < 10; ++i) screen->CL->AddItem("row " + std::to_string(i));
    dw::InstallLabelServices();
    dw::InstallScreenRefresh();
    a.screen.Hooks.GetIndicatorState = [](const std::string&, dw::ScreenHandle) { return std::string("True"); };
    for (int n = 0; n < 100; ++n) {
      const bool other = withOthers && n % 10 == 9;
      const auto& [code, format] = kCodes[static_cast<size_t>(n) % kCodes.size()];
      const std::string tag = other ? kOthers[static_cast<size_t>(n / 10) % kOthers.size()] : code;
      std::string line = "L,0," + std::to_string(n * 4) + ",200,20,255,255,255,10,\"Arial\",\"" + tag + "\"," + format;
      screen->Addlbl(line);
      tags.emplace_back(tag, format);
    }
    screen->DoLabels();
  }
  ~HundredLabels() { dw::ResetApp(); }

  uint64_t CaptionWrites() {
    uint64_t n = 0;
    for (int i = 1; i <= 100; ++i) n += screen->ScrLbl(i)->CaptionWrites;
    return n;
  }

  dw::ScreenHandle screen;
  std::vector<std::pair<std::string, std::string>> tags;

 private:
  std::unique_ptr<dw::platform::Runtime> runtime_;
};

void BM_RefreshHundredLabels(benchmark::State& state) {
  HundredLabels s(true);
  const double start = ThreadNs();
  for (auto _ : state) dw::UpdateScreen(*s.screen);
  const double ms = (ThreadNs() - start) / static_cast<double>(state.iterations()) / 1e6;
  state.counters["ms_per_refresh"] = ms;
  state.counters["within_2ms"] = ms <= 2.0 ? 1 : 0;
  if (s.screen->GetCaption(1) != "menu.skin") state.SkipWithError("the labels were not refreshed");
}
BENCHMARK(BM_RefreshHundredLabels);

// Nanoseconds per pass of fn, the best of five rounds of passes: the
// refresh and the resolver alone are timed alike, so that the load of a
// shared machine weighs on both the same.
template <typename Fn>
double BestNsPerPass(int passes, const Fn& fn) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const double start = ThreadNs();
    for (int p = 0; p < passes; ++p) fn();
    best = std::min(best, (ThreadNs() - start) / passes);
  }
  return best;
}

void BM_RefreshUnchangedLabels(benchmark::State& state) {
  HundredLabels s(false);
  dw::UpdateScreen(*s.screen);  // every label gets its text once
  const uint64_t writes = s.CaptionWrites();
  for (auto _ : state) dw::UpdateScreen(*s.screen);
  const double refreshNs = BestNsPerPass(200, [&] { dw::UpdateScreen(*s.screen); });
  const double resolveNs = BestNsPerPass(200, [&] {
    for (const auto& [code, format] : s.tags) benchmark::DoNotOptimize(dw::GetLabelText(code, format));
  });
  state.counters["caption_writes"] = static_cast<double>(s.CaptionWrites() - writes);
  state.counters["refresh_us"] = refreshNs / 1e3;
  state.counters["resolve_only_us"] = resolveNs / 1e3;
  state.counters["x_resolve_only"] = resolveNs > 0 ? refreshNs / resolveNs : 0;
}
BENCHMARK(BM_RefreshUnchangedLabels);

}  // namespace
