// Commands per second through Exec, with a command that the one-word stage
// handles, at 0, 100 and 1000 exec-table rows that do not match, with the
// debug log off and on; and one "||" chain of 1000 parts.
//
// Each case also prints x_stage_call: its time per command over the time of
// handing the same text straight to the one-word stage, measured in the same
// run (the dispatcher's overhead as a factor, comparable across machines),
// and vs_goal: commands per second over the goal for its case (1M/s with
// the log off, 60k/s with the log on). Both count the thread's processor
// time, as items_per_second does, so a busy machine does not skew them.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <string>

#include "command/EventNames.h"
#include "command/Exec.h"
#include "command/HandlerStages.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/HeadlessBench.h"

namespace {

// Processor time of this thread in nanoseconds.
double ThreadNs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// A fresh App on a headless platform with the main menu loaded and current,
// the word "play" handled by the one-word stage, and a program folder of its
// own for the debug log.
class Dispatcher {
 public:
  explicit Dispatcher(bool log) : folder_("dwexecbench") {
    runtime_ = dw::bench::HeadlessRuntime();
    dw::ResetApp();
    dw::app().runtime = runtime_.get();
    dw::BuildEventNames();
    std::FILE* ini = std::fopen((folder_.Path() + "dw.ini").c_str(), "w");
    if (ini) std::fclose(ini);
    dw::InitFileManager(folder_.Path(), folder_.Path());
    dw::app().shell.debugmode = log;
    menu = dw::NewScreen();
    menu->Tag = "menu.skin";
    dw::app().screen.Screens.push_back(menu);
    dw::app().screen.CurScreen = "menu.skin";
    dw::app().command.Handlers.SimpleWords.Replace("play", [this](std::string&, dw::ScreenHandle, bool&) {
      ++handled;
      return dw::StageResult::Done;
    });
  }
  ~Dispatcher() { dw::ResetApp(); }

  void AddRows(int n) {
    for (int i = 0; i < n; ++i) dw::app().command.ExecTable.push_back({"row" + std::to_string(i), "stop", ""});
  }

  dw::ScreenHandle menu;
  long handled = 0;

 private:
  dw::bench::ScratchFolder folder_;
  std::unique_ptr<dw::platform::Runtime> runtime_;
};

// Nanoseconds to hand "play" straight to the one-word stage: the least a
// command costs. The best of five rounds, measured once per run.
double StageCallNs() {
  static const double ns = [] {
    Dispatcher d(false);
    constexpr int kCalls = 200000;
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
      const double start = ThreadNs();
      for (int i = 0; i < kCalls; ++i) {
        std::string text = "play";
        bool repeat = false;
        benchmark::DoNotOptimize(dw::ExecSimpleCommand(text, d.menu, repeat));
      }
      best = std::min(best, (ThreadNs() - start) / kCalls);
    }
    return best;
  }();
  return ns;
}

void Report(benchmark::State& state, double tookNs, long commands, double goalPerSecond) {
  const double perCommandNs = tookNs / static_cast<double>(commands);
  state.SetItemsProcessed(commands);
  state.counters["x_stage_call"] = perCommandNs / StageCallNs();
  state.counters["vs_goal"] = (1e9 / perCommandNs) / goalPerSecond;
}

void BM_ExecHandledCommand(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const bool log = state.range(1) != 0;
  Dispatcher d(log);
  d.AddRows(rows);
  const double start = ThreadNs();
  for (auto _ : state) dw::Exec("\"play\"", d.menu);
  const double took = ThreadNs() - start;
  if (d.handled != static_cast<long>(state.iterations())) state.SkipWithError("the stage did not take the command");
  Report(state, took, static_cast<long>(state.iterations()), log ? 60e3 : 1e6);
}
BENCHMARK(BM_ExecHandledCommand)
    ->ArgNames({"rows", "log"})
    ->Args({0, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({0, 1})
    ->Args({100, 1})
    ->Args({1000, 1});

void BM_ExecChainOf1000(benchmark::State& state) {
  Dispatcher d(false);
  std::string chain = "\"play";
  for (int i = 1; i < 1000; ++i) chain += "||play";
  chain += '"';
  const double start = ThreadNs();
  for (auto _ : state) dw::Exec(chain, d.menu);
  const double took = ThreadNs() - start;
  if (d.handled != static_cast<long>(state.iterations()) * 1000) state.SkipWithError("a part was not handled");
  Report(state, took, static_cast<long>(state.iterations()) * 1000, 1e6);
}
BENCHMARK(BM_ExecChainOf1000);

}  // namespace
