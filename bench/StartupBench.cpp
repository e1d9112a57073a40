// Start-up of the real program, headless on the shipped skin, to the first
// answered bus packet. The end point is an answer, not a successful
// connect(): the socket listens during the start-up already, before the
// main menu is composed, and the program answers a packet only once the
// menu's first frame is composed and shown and the loop runs. The probe is
// a text for the main window with dwData 0, which runs nothing.
//
// Three starts are timed in every round, back to back, so a busy machine
// slows them alike; each figure is the median of the rounds:
//  - the bare load: the same program started to print its settings file
//    and end (loading the binary and its libraries, none of the start-up);
//  - a warm start: mpv's version kept from an earlier run;
//  - a first start: no kept version (the cache's mpv-version.txt removed).
// Counters: x_program_load = warm / bare load (goal <= 3), x_warm = first /
// warm (goal <= 1.5), and the three medians in milliseconds. The time
// column holds the warm start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/ProgramLauncher.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 10;

dw::test::ProgramLauncher::Options ShippedSkin() {
  dw::test::ProgramLauncher::Options options;
  options.layout = dw::test::ProgramLauncher::Layout::Home;
  options.skin = std::string(DW_SOURCE_DIR) + "/skins/default";
  options.busInput = true;
  return options;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds from the start to the program's end; negative when it failed.
double BareLoad(dw::test::ProgramLauncher& launcher) {
  auto options = ShippedSkin();
  options.args = {"--print-settings-file"};
  const auto start = Clock::now();
  if (launcher.Run(options) != 0) return -1;
  return Ms(Clock::now() - start);
}

// Milliseconds from the start to the first answered packet; negative when
// none came within 30 s. The program is stopped afterwards, untimed.
double ToFirstAnswer(dw::test::ProgramLauncher& launcher, bool checkFrame) {
  const auto start = Clock::now();
  if (!launcher.Launch(ShippedSkin())) return -1;
  const auto deadline = start + std::chrono::seconds(30);
  bool answered = false;
  while (!answered && Clock::now() < deadline && !launcher.Ended()) {
    answered = launcher.Answers(deadline);
    if (!answered) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const double ms = Ms(Clock::now() - start);
  // The frame the answer vouches for is the main menu's, not the loader's.
  if (answered && checkFrame) {
    const auto frame = launcher.Frame();
    answered = frame && frame->Width() == 800;
  }
  launcher.Stop();
  return answered ? ms : -1;
}

void StartupToFirstAnswer(benchmark::State& state) {
  dw::test::ProgramLauncher launcher;
  launcher.Prepare(ShippedSkin());
  const std::string kept = launcher.DataFolder() + "/Cache/mpv-version.txt";
  std::vector<double> bare, warm, first;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      std::filesystem::remove(kept);
      const double f = ToFirstAnswer(launcher, round == 0);
      const double w = ToFirstAnswer(launcher, false);
      const double b = BareLoad(launcher);
      if (f < 0 || w < 0 || b < 0) {
        state.SkipWithError(b < 0 ? "the program did not load" : "the bus never answered with the main menu");
        return;
      }
      first.push_back(f);
      warm.push_back(w);
      bare.push_back(b);
    }
    state.SetIterationTime(Median(warm) / 1000.0);
  }
  const double b = Median(bare), w = Median(warm), f = Median(first);
  state.counters["program_load_ms"] = b;
  state.counters["warm_ms"] = w;
  state.counters["first_ms"] = f;
  state.counters["x_program_load"] = w / b;
  state.counters["x_warm"] = f / w;
}
BENCHMARK(StartupToFirstAnswer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
