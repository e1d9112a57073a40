// A label refresh's five navigation program codes ("mm_eta", "mm_etr",
// "mm_city", "mm_satellitecount" and the request "mm_Remaining"), each
// through the labels' slot for "mm" codes, on the simulated program linked
// from a script, set against five direct calls of the same members of the
// same object, in the same run.
//
// Counter "cost_ratio" = the codes' time / the direct calls' time (goal: 2
// or less). Both are timed on this thread's CPU clock, taking turns, so that
// other work on a shared machine does not land in one side only.
#include <benchmark/benchmark.h>
#include <time.h>

#include <fstream>
#include <string>

#include "navigation/mapmonkey/MapMonkeyLink.h"
#include "navigation/mapmonkey/SimulatedMonkeyTalk.h"
#include "navigation/mapmonkey/MapMonkeyLinkForm.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/HeadlessBench.h"
#include "support/TakeTurns.h"
#include "values/MapMonkeyCodes.h"
#include "values/SensorCodes.h"

namespace {

constexpr int kRefreshes = 1000;

double MonkeyThreadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_MapMonkeyLabels_FiveCodesAgainstFiveDirectCalls(benchmark::State& state) {
  dw::bench::ScratchFolder scratch("mapmonkey-bench");
  std::ofstream(scratch.Path() + "drive.mm")
      << "$GPGGA,1|$GPRMC,1|1234|Turn Left|Oak Avenue|Main Street|Springfield|62701|12:05|25|9|1\n";
  auto runtime = dw::bench::HeadlessRuntime();
  dw::ResetApp();
  dw::app().runtime = runtime.get();
  dw::RegisterMonkeyTalk(runtime->Objects(), runtime->Loop());
  dw::app().shell.Variables.Set("mapmonkeysim", scratch.Path() + "drive.mm");
  dw::InstallMapMonkeyLink();
  dw::InstallMapMonkeyCodes();
  dw::MapMonkeyLinkForm& link = dw::MapMonkeyForm();
  link.Form_Load();
  dw::MonkeyTalk& program = *link.MM;

  dw::bench::TakeTurns turns;
  double codes = 0, direct = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    turns.Run(
        [&] {
          const double t0 = MonkeyThreadSeconds();
          for (int i = 0; i < kRefreshes; ++i) {
            bytes += dw::MapMonkeyText("mm_eta", "").size();
            bytes += dw::MapMonkeyText("mm_etr", "").size();
            bytes += dw::MapMonkeyText("mm_city", "").size();
            bytes += dw::MapMonkeyText("mm_satellitecount", "").size();
            bytes += dw::MapMonkeyText("mm_Remaining", "\"\"").size();
          }
          codes += MonkeyThreadSeconds() - t0;
        },
        [&] {
          const double t0 = MonkeyThreadSeconds();
          for (int i = 0; i < kRefreshes; ++i) {
            bytes += program.ETA().size();
            bytes += program.ETR().size();
            bytes += program.GetLocation().City.size();
            bytes += std::to_string(program.SatelliteCount()).size();
            bytes += program.Request("Remaining", dw::kMonkeyRequestKind).size();
          }
          direct += MonkeyThreadSeconds() - t0;
        });
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["codes_us"] = codes * 1e6 / static_cast<double>(state.iterations());
  state.counters["direct_us"] = direct * 1e6 / static_cast<double>(state.iterations());
  state.counters["cost_ratio"] = codes / direct;
  dw::ResetApp();
}

}  // namespace

BENCHMARK(BM_MapMonkeyLabels_FiveCodesAgainstFiveDirectCalls)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
