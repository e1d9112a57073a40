// The real program at rest on the shipped skin, headless, nothing playing:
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
// wakeups_per_s, threads. The time column
// holds the CPU time spent over the rest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

// What happens between the start and the rest; false when it failed.
using BeforeRest = std::function<bool(dw::test::ProgramLauncher&, benchmark::State&)>;

// The program started on the shipped skin (ini lines added), prepared by
// before, then timed at rest.
void Rest(benchmark::State& state, const std::string& ini, const BeforeRest& before) {
  dw::test::ProgramLauncher launcher;
  dw::test::ProgramLauncher::Options options;
  options.layout = dw::test::ProgramLauncher::Layout::Home;
  options.skin = ShippedSkin();
  options.busInput = false;
  options.ini = ini;
  for (auto _ : state) {
    if (!launcher.Start(options)) {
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
    state.counters["threads"] = end.threads;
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

void MainMenuAtRest(benchmark::State& state) { Rest(state, "", nullptr); }
BENCHMARK(MainMenuAtRest)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The menu again after every other shipped screen was shown once, with the
// first dw.ini's screen limit (goal: 0.5 % of a core and at most 20
// wake-ups a second, as fresh).
void MenuAtRestAfterEveryScreen(benchmark::State& state) {
  Rest(state, dw::test::FirstSettingsLine("screenlimit"), [](dw::test::ProgramLauncher& p, benchmark::State& st) {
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
  Rest(state, "radiomode=2\r\nradiodevice=sim\r\n", Load({"playlist.skin", "menu.skin", "radio_player.skin"}));
}
BENCHMARK(RadioScreenAtRest)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
