// The day/night step of the screen refresh, as the refresh calls it: mode 3
// (sun times at the GPS position, the UTC offset from the zone data) set
// against mode 2 (the two fixed times), in the same run, each call one
// second of the fake clock after the last, so that the zone data is read
// again once a minute in both.
//  - BM_DayNightSunVsClock: "sun_over_clock" = the time of a mode 3 call
//    over a mode 2 call (goal: at most 2; no file or zone reading per
//    refresh). "mode2_ns" and "mode3_ns" are the two times.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "platform/loop/FakeClock.h"
#include "shell/App.h"
#include "support/HeadlessBench.h"
#include "values/RefreshState.h"

namespace {

double DayNightThreadNs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Nanoseconds per call in the mode, the best of five rounds.
double DayNightNsPerCall(int16_t gammamode, int calls) {
  dw::App& a = dw::app();
  a.shell.gammamode = gammamode;
  auto& clock = static_cast<dw::platform::FakeClock&>(a.runtime->GetClock());
  const auto& update = a.values.Refresh.Services.UpdateDayNight;
  const dw::GpsState& gps = a.navigation.gps;
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const double start = DayNightThreadNs();
    for (int i = 0; i < calls; ++i) {
      clock.Advance(std::chrono::seconds(1));
      benchmark::DoNotOptimize(update(gps.GPSLon, gps.GPSLat, a.shell.gpsgammamodeoffset));
    }
    best = std::min(best, (DayNightThreadNs() - start) / calls);
  }
  return best;
}

void BM_DayNightSunVsClock(benchmark::State& state) {
  auto runtime = dw::bench::StartHeadlessApp();
  dw::App& a = dw::app();
  a.shell.gammadaytime = "06:15";
  a.shell.gammanighttime = "17:30";
  a.shell.gpsgammamodeoffset = 30;
  a.navigation.gps.GPSValid = true;
  a.navigation.gps.GPSLat = 52.52;
  a.navigation.gps.GPSLon = 13.405;
  for (auto _ : state) benchmark::DoNotOptimize(a.values.Refresh.Services.UpdateDayNight(13.405, 52.52, 30));
  const double clockNs = DayNightNsPerCall(2, 20000);
  const double sunNs = DayNightNsPerCall(3, 20000);
  state.counters["mode2_ns"] = clockNs;
  state.counters["mode3_ns"] = sunNs;
  state.counters["sun_over_clock"] = sunNs / clockNs;
  if (a.values.Refresh.DayNight.empty()) state.SkipWithError("no day/night state was set");
  dw::ResetApp();
}
BENCHMARK(BM_DayNightSunVsClock);

}  // namespace
