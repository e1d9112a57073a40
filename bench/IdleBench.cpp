// The real program at rest as a newcomer first starts it (scripts/start with
// the first dw.ini of scripts/first-settings: the shipped skin, the screen
// limit, the replayed GPS drive, the sensor boards, the simulated map, phone
// and tuner), headless, nothing playing:
// the CPU time the whole process (every thread) spends over 20 s, against
// the wall time of the same period. Three rests: the fresh main menu; the
// menu after every other shipped screen was shown once (what a screen leaves
// running must stop when it is gone); the radio screen on the simulated
// tuner after the play list. At rest it should wake
// only for what changes on screen and a skin's timers, compose nothing
// unchanged and keep no thread spinning (goal: at most 0.5 % of one core).
//
// The rest starts 5 s after the first answered bus packet, once the
// player's library has loaded in the background; nothing is sent to the
// program during it. CPU time is the sum of every thread's run time in
// nanoseconds (/proc/<pid>/task/*/schedstat), wake-ups the sum of their
// voluntary context switches. Counters: cpu_per_wall (0.005 is the goal),
// x_goal (cpu_per_wall / 0.005: 1 or less meets it), percent_of_core,
// wakeups_per_s, main_wakeups_per_s (the loop's thread alone), threads,
// load_1min (the machine's load average as the rest ended, as uptime shows
// it). Eight rounds and their median: --benchmark_repetitions=8. The time column
// holds the CPU time spent over the rest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/FirstRunProgram.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedScreenTour.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kSettle = std::chrono::seconds(5);
constexpr auto kRest = std::chrono::seconds(20);
// Half a per cent of one core.
constexpr double kGoalCpuPerWall = 0.005;

std::string ShippedSkin() { return std::string(DW_SOURCE_DIR) + "/skins/default"; }

struct ProcessUse {
  double cpuNs = 0;
  double switches = 0;
  double mainSwitches = 0;
  int threads = 0;
};

// The machine's load over the last minute (/proc/loadavg), -1 unread.
double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return load;
}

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
        if (task.path().filename() == std::to_string(pid)) use.mainSwitches = n;
      }
    }
    ++use.threads;
  }
  return use;
}

// What happens between the start and the rest; false when it failed.
using BeforeRest = std::function<bool(dw::test::ProgramLauncher&, benchmark::State&)>;

// The program started as on a first run, prepared by before, then timed at
// rest.
void Rest(benchmark::State& state, const BeforeRest& before) {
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
    if (before && !before(launcher, state)) return;
    std::this_thread::sleep_for(kSettle);
    const ProcessUse start = Read(launcher.Pid());
    const auto from = Clock::now();
    std::this_thread::sleep_for(kRest);
    const ProcessUse end = Read(launcher.Pid());
    const double wallNs = std::chrono::duration<double, std::nano>(Clock::now() - from).count();
    if (launcher.Ended() || end.threads == 0) {
      state.SkipWithError("the program ended during the rest");
      return;
    }
    const double cpuNs = end.cpuNs - start.cpuNs;
    state.SetIterationTime(cpuNs / 1e9);
    state.counters["cpu_per_wall"] = cpuNs / wallNs;
    state.counters["percent_of_core"] = 100.0 * cpuNs / wallNs;
    state.counters["x_goal"] = (cpuNs / wallNs) / kGoalCpuPerWall;
    state.counters["wakeups_per_s"] = (end.switches - start.switches) / (wallNs / 1e9);
    state.counters["main_wakeups_per_s"] = (end.mainSwitches - start.mainSwitches) / (wallNs / 1e9);
    state.counters["threads"] = end.threads;
    state.counters["load_1min"] = LoadAverage();
    launcher.Stop();
  }
}

// Loads the named screens one after another.
BeforeRest Load(std::vector<std::string> screens) {
  return [screens](dw::test::ProgramLauncher& p, benchmark::State& state) {
    for (const std::string& screen : screens) {
      if (p.Send({"load;" + screen}) != 0 || !p.WaitForLog("Executing: load;" + screen)) {
        state.SkipWithError(("the program did not load " + screen).c_str());
        return false;
      }
    }
    return true;
  };
}

void MainMenuAtRest(benchmark::State& state) { Rest(state, nullptr); }
BENCHMARK(MainMenuAtRest)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The menu again after every other shipped screen was shown once, within
// the first dw.ini's screen limit (goal: 0.5 % of a core and at most 20
// wake-ups a second, as fresh).
void MenuAtRestAfterEveryScreen(benchmark::State& state) {
  Rest(state, [](dw::test::ProgramLauncher& p, benchmark::State& st) {
    const std::string failed = dw::test::TourShippedScreens(p, ShippedSkin());
    if (!failed.empty()) st.SkipWithError(("the tour stopped at " + failed).c_str());
    return failed.empty();
  });
}
BENCHMARK(MenuAtRestAfterEveryScreen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The radio screen at rest on the simulated tuner, after the play list and
// the menu (goal: 0.5 % of a core; its wake-ups are the heartbeat's and
// what its moving labels draw).
void RadioScreenAtRest(benchmark::State& state) {
  Rest(state, Load({"playlist.skin", "menu.skin", "radio_player.skin"}));
}
BENCHMARK(RadioScreenAtRest)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
