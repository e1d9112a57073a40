// The memory a driver's session leaves behind: the real program as a
// newcomer first starts it (scripts/start with the first dw.ini of
// scripts/first-settings: the shipped skin, its screen limit, the replayed
// GPS drive, the sensor boards, the simulated map, phone and tuner),
// headless; its memory on the fresh main menu, then on the menu again after
// every other shipped screen was shown once. The loaded screens stay within
// the limit and an unloaded screen's layers go back to the system, so the
// tour ends at no more than twice the fresh menu's memory. A second case
// plays a song and a film first, closes the film and stops the music: the
// film's player is closed and what it took given back, so that session
// also ends within twice the fresh menu.
//
// Counters: x_fresh_menu (resident after the tour / on the fresh menu; goal
// 2 or less), x_fresh_anon (the same for anonymous memory, RssAnon: the
// heap and the players' buffers, without the mapped program and libraries;
// goal 2 or less), fresh_mb, after_tour_mb, fresh_anon_mb, after_anon_mb,
// screens (shown in the tour), screenlimit (as the first dw.ini sets it;
// 0 for none), load_1min (the machine's load as the tour ended).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/FirstRunProgram.h"
#include "support/ProcStatus.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedScreenTour.h"

namespace {

// A figure of /proc/<pid>/status in bytes (key "VmRSS:", "RssAnon:"), 0
// when it cannot be read.
double StatusBytes(pid_t pid, const std::string& key) {
  const long kb = dw::test::StatusFigure(pid, key);
  return kb > 0 ? kb * 1024.0 : 0;
}

double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return load;
}

// Time for the background work of a start or a screen (library, pictures)
// to finish before the memory is read.
constexpr auto kSettle = std::chrono::seconds(5);

// What happens after the fresh menu was measured and before the tour; ""
// when it went well, else what failed.
using BeforeTour = std::function<std::string(dw::test::ProgramLauncher&)>;

void Tour(benchmark::State& state, const BeforeTour& before) {
  const std::string skin = std::string(DW_SOURCE_DIR) + "/skins/default";
  const std::string limitLine = dw::test::FirstSettingsLine("screenlimit");
  dw::test::ProgramLauncher launcher;
  const auto options = dw::test::FirstRunOptions(launcher);
  if (!options) {
    state.SkipWithError("scripts/first-settings failed");
    return;
  }
  for (auto _ : state) {
    if (!launcher.Start(*options)) {
      state.SkipWithError("the program did not show its main menu");
      return;
    }
    std::this_thread::sleep_for(kSettle);
    const double fresh = StatusBytes(launcher.Pid(), "VmRSS:");
    const double freshAnon = StatusBytes(launcher.Pid(), "RssAnon:");
    if (before) {
      const std::string failed = before(launcher);
      if (!failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
      }
    }
    const std::string failed = dw::test::TourShippedScreens(launcher, skin);
    if (!failed.empty()) {
      state.SkipWithError(("the tour stopped at " + failed).c_str());
      return;
    }
    std::this_thread::sleep_for(kSettle);
    const double after = StatusBytes(launcher.Pid(), "VmRSS:");
    const double afterAnon = StatusBytes(launcher.Pid(), "RssAnon:");
    if (fresh <= 0 || after <= 0 || freshAnon <= 0 || afterAnon <= 0) {
      state.SkipWithError("no resident memory figure");
      return;
    }
    state.counters["x_fresh_menu"] = after / fresh;
    state.counters["x_fresh_anon"] = afterAnon / freshAnon;
    state.counters["fresh_mb"] = fresh / (1 << 20);
    state.counters["after_tour_mb"] = after / (1 << 20);
    state.counters["fresh_anon_mb"] = freshAnon / (1 << 20);
    state.counters["after_anon_mb"] = afterAnon / (1 << 20);
    state.counters["screens"] = static_cast<double>(dw::test::ShippedTourScreens(skin).size());
    state.counters["screenlimit"] =
        limitLine.empty() ? 0 : std::stod(limitLine.substr(limitLine.find('=') + 1));
    state.counters["load_1min"] = LoadAverage();
    launcher.Stop();
  }
}

void TourOfEveryScreen(benchmark::State& state) { Tour(state, nullptr); }
BENCHMARK(TourOfEveryScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

void TourAfterASongAndAFilm(benchmark::State& state) { Tour(state, dw::test::PlaySongAndFilm); }
BENCHMARK(TourAfterASongAndAFilm)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
