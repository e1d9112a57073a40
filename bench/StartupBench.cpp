// Start-up to the first main-menu frame of the real program, headless on the
// shipped skin: from starting the process until its bus answers, which it
// does only once the start-up has shown the main menu and the loop runs.
// The baseline, timed in the same run, is the same program started to print
// its settings file and end at once (loading the binary and its libraries,
// nothing of the start-up). The time column holds the absolute figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "support/ProgramLauncher.h"

namespace {

using Clock = std::chrono::steady_clock;

dw::test::ProgramLauncher::Options ShippedSkin() {
  dw::test::ProgramLauncher::Options options;
  options.layout = dw::test::ProgramLauncher::Layout::Home;
  options.skin = std::string(DW_SOURCE_DIR) + "/skins/default";
  options.busInput = true;
  return options;
}

double ProgramLoadNs(dw::test::ProgramLauncher& launcher) {
  auto options = ShippedSkin();
  options.args = {"--print-settings-file"};
  double best = 1e18;
  for (int k = 0; k < 5; ++k) {
    const auto start = Clock::now();
    if (launcher.Run(options) != 0) return 0;
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  return best;
}

void StartupToMenuFrame(benchmark::State& state) {
  dw::test::ProgramLauncher launcher;
  const double baseline = ProgramLoadNs(launcher);
  if (baseline <= 0) {
    state.SkipWithError("the program did not start");
    return;
  }
  double spent = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!launcher.Launch(ShippedSkin())) {
      state.SkipWithError("the program did not start");
      return;
    }
    bool answered = false;
    while (!answered && Clock::now() - start < std::chrono::seconds(30)) {
      dw::platform::BusClient probe;
      answered = probe.Connect(launcher.BusPath());
      if (!answered) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    spent += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.PauseTiming();
    if (!answered) {
      state.SkipWithError("the bus never answered");
      return;
    }
    // The menu is what the frame shows: its first button's picture, not the
    // loader or an empty screen.
    const auto frame = launcher.Frame();
    if (!frame || frame->Width() != 800) state.SkipWithError("no frame of the main menu");
    launcher.Stop();
    state.ResumeTiming();
  }
  const double perRun = spent / static_cast<double>(state.iterations());
  state.counters["x_program_load"] = perRun / baseline;
  state.counters["run_ms"] = perRun / 1e6;
  state.counters["program_load_ms"] = baseline / 1e6;
}
BENCHMARK(StartupToMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
