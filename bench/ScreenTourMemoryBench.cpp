// The memory a tour of the front end leaves behind: the real program on the
// shipped skin, headless, with the screen limit of the first dw.ini that
// scripts/run writes; its resident memory on the fresh main menu, then on
// the menu again after every other shipped screen was shown once. The
// loaded screens stay within the limit and an unloaded screen's layers go
// back to the system, so the tour ends at no more than twice the fresh
// menu's memory.
//
// Counters: x_fresh_menu (resident after the tour / on the fresh menu; goal
// 2 or less), fresh_mb, after_tour_mb, screens (shown in the tour),
// screenlimit (as the first dw.ini sets it; 0 for none).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/ProgramLauncher.h"
#include "support/ShippedScreenTour.h"

namespace {

// Resident memory of a process in bytes, 0 when it cannot be read.
double ResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string key; status >> key;) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb * 1024;
    }
  }
  return 0;
}

// Time for the background work of a start or a screen (library, pictures)
// to finish before the memory is read.
constexpr auto kSettle = std::chrono::seconds(5);

void TourOfEveryScreen(benchmark::State& state) {
  const std::string skin = std::string(DW_SOURCE_DIR) + "/skins/default";
  const std::string limitLine = dw::test::FirstSettingsLine("screenlimit");
  dw::test::ProgramLauncher launcher;
  dw::test::ProgramLauncher::Options options;
  options.layout = dw::test::ProgramLauncher::Layout::Home;
  options.skin = skin;
  options.busInput = false;
  options.ini = limitLine;
  for (auto _ : state) {
    if (!launcher.Start(options)) {
      state.SkipWithError("the program did not show its main menu");
      return;
    }
    std::this_thread::sleep_for(kSettle);
    const double fresh = ResidentBytes(launcher.Pid());
    const std::string failed = dw::test::TourShippedScreens(launcher, skin);
    if (!failed.empty()) {
      state.SkipWithError(("the tour stopped at " + failed).c_str());
      return;
    }
    std::this_thread::sleep_for(kSettle);
    const double after = ResidentBytes(launcher.Pid());
    if (fresh <= 0 || after <= 0) {
      state.SkipWithError("no resident memory figure");
      return;
    }
    state.counters["x_fresh_menu"] = after / fresh;
    state.counters["fresh_mb"] = fresh / (1 << 20);
    state.counters["after_tour_mb"] = after / (1 << 20);
    state.counters["screens"] = static_cast<double>(dw::test::ShippedTourScreens(skin).size());
    state.counters["screenlimit"] =
        limitLine.empty() ? 0 : std::stod(limitLine.substr(limitLine.find('=') + 1));
    launcher.Stop();
  }
}
BENCHMARK(TourOfEveryScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
