// The real program at rest on the shipped skin's main menu, headless,
// nothing playing: the CPU time the whole process (every thread) spends over
// 20 s, against the wall time of the same period. At rest it should wake
// only for what changes on screen and a skin's timers, compose nothing
// unchanged and keep no thread spinning (goal: at most 0.5 % of one core).
//
// The rest starts 5 s after the first answered bus packet, once the
// player's library has loaded in the background; nothing is sent to the
// program during it. CPU time is the sum of every thread's run time in
// nanoseconds (/proc/<pid>/task/*/schedstat), wake-ups the sum of their
// voluntary context switches. Counters: cpu_per_wall (the ratio; 0.005 is
// the goal), percent_of_core, wakeups_per_s, threads. The time column
// holds the CPU time spent over the rest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/ProgramLauncher.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kSettle = std::chrono::seconds(5);
constexpr auto kRest = std::chrono::seconds(20);

struct ProcessUse {
  double cpuNs = 0;
  double switches = 0;
  int threads = 0;
};

ProcessUse Read(pid_t pid) {
  ProcessUse use;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream sched(task.path() / "schedstat");
    double ns = 0;
    if (sched >> ns) use.cpuNs += ns;
    std::ifstream status(task.path() / "status");
    for (std::string key; status >> key;) {
      if (key == "voluntary_ctxt_switches:") {
        double n = 0;
        if (status >> n) use.switches += n;
      }
    }
    ++use.threads;
  }
  return use;
}

void MainMenuAtRest(benchmark::State& state) {
  dw::test::ProgramLauncher launcher;
  dw::test::ProgramLauncher::Options options;
  options.layout = dw::test::ProgramLauncher::Layout::Home;
  options.skin = std::string(DW_SOURCE_DIR) + "/skins/default";
  options.busInput = false;
  for (auto _ : state) {
    if (!launcher.Start(options)) {
      state.SkipWithError("the program did not show its main menu");
      return;
    }
    std::this_thread::sleep_for(kSettle);
    const ProcessUse before = Read(launcher.Pid());
    const auto start = Clock::now();
    std::this_thread::sleep_for(kRest);
    const ProcessUse after = Read(launcher.Pid());
    const double wallNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (launcher.Ended() || after.threads == 0) {
      state.SkipWithError("the program ended during the rest");
      return;
    }
    const double cpuNs = after.cpuNs - before.cpuNs;
    state.SetIterationTime(cpuNs / 1e9);
    state.counters["cpu_per_wall"] = cpuNs / wallNs;
    state.counters["percent_of_core"] = 100.0 * cpuNs / wallNs;
    state.counters["wakeups_per_s"] = (after.switches - before.switches) / (wallNs / 1e9);
    state.counters["threads"] = after.threads;
    launcher.Stop();
  }
}
BENCHMARK(MainMenuAtRest)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
