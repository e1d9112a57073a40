// A touch on the shipped skin's buttons to the next screen composed, through
// the input router (a press and release), the dispatcher and one heartbeat:
// - FirstVisit: the main menu's music tile loads the player screen, which
//   was never loaded (its pictures decode, its items are read);
// - AlreadyLoaded: the player and the browser, both loaded, call each
//   other.
// Each prints its ratio to a memcpy of the 800 x 480 frame measured in the
// same run; the time column holds the absolute figure. On a busy machine a
// few touches wait for the processor: median_ms is the typical touch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "command/EventNames.h"
#include "platform/loop/EventLoop.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputRouter.h"
#include "platform/display/Presenter.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"
#include "skin/SkinLoader.h"
#include "support/HeadlessBench.h"

namespace {

using namespace dw;
using Clock = std::chrono::steady_clock;

const std::string kSkin = std::string(DW_SOURCE_DIR) + "/skins/default/";

double FrameCopyNs() {
  std::vector<uint32_t> from(800 * 480, 0x12345678u), to(800 * 480);
  double best = 1e18;
  for (int round = 0; round < 5; ++round) {
    const auto start = Clock::now();
    for (int k = 0; k < 50; ++k) {
      std::memcpy(to.data(), from.data(), from.size() * 4);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / 50);
  }
  return best;
}

// A fresh App showing the shipped main menu, as the start-up leaves it.
std::unique_ptr<platform::Runtime> MenuShown() {
  auto runtime = bench::StartHeadlessApp();
  BuildEventNames();
  app().shell.skinpath = kSkin;
  app().shell.transition = -1;
  ScreenHandle menu = NewScreen();
  if (!LoadSkin(kSkin, "menu.skin", *menu, true)) return nullptr;
  app().screen.Screens = {menu};
  app().screen.CurScreen = "menu.skin";
  menu->Window().Show();
  runtime->GetPresenter().PresentNow();
  return runtime;
}

double MedianMs(std::vector<Clock::duration> runs) {
  if (runs.empty()) return 0;
  std::nth_element(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2), runs.end());
  return std::chrono::duration<double, std::milli>(runs[runs.size() / 2]).count();
}

// Press and release at (x, y), one heartbeat, the frame composed.
void Touch(platform::Runtime& runtime, float x, float y) {
  runtime.Input().PointerDown(x, y);
  runtime.Input().PointerUp(x, y);
  runtime.Loop().RunFor(std::chrono::milliseconds(100));
  runtime.GetPresenter().PresentNow();
}

void FirstVisit(benchmark::State& state) {
  const double baseline = FrameCopyNs();
  Clock::duration spent{};
  std::vector<Clock::duration> runs;
  for (auto _ : state) {
    state.PauseTiming();
    auto runtime = MenuShown();
    if (!runtime) {
      state.SkipWithError("menu.skin does not load");
      break;
    }
    state.ResumeTiming();
    const auto start = Clock::now();
    Touch(*runtime, 140, 170);  // the music tile
    runs.push_back(Clock::now() - start);
    spent += runs.back();
    state.PauseTiming();
    if (app().screen.CurScreen != "audio_player.skin") state.SkipWithError("the touch loaded no player screen");
    ResetApp();
    runtime.reset();
    state.ResumeTiming();
  }
  const double perRun = std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(state.iterations());
  state.counters["x_frame_memcpy"] = perRun / baseline;
  state.counters["run_ms"] = perRun / 1e6;
  state.counters["median_ms"] = MedianMs(std::move(runs));
}
BENCHMARK(FirstVisit)->Unit(benchmark::kMillisecond);

void AlreadyLoaded(benchmark::State& state) {
  const double baseline = FrameCopyNs();
  auto runtime = MenuShown();
  if (!runtime) {
    state.SkipWithError("menu.skin does not load");
    return;
  }
  Touch(*runtime, 140, 170);  // to the player
  Touch(*runtime, 400, 426);  // its browse button, to the browser
  Touch(*runtime, 706, 434);  // the browser's player button
  Clock::duration spent{};
  std::vector<Clock::duration> runs;
  bool toBrowser = true;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (toBrowser) {
      Touch(*runtime, 400, 426);
    } else {
      Touch(*runtime, 706, 434);
    }
    runs.push_back(Clock::now() - start);
    spent += runs.back();
    toBrowser = !toBrowser;
  }
  if (app().screen.CurScreen != "audio_player.skin" && app().screen.CurScreen != "audio_browser.skin")
    state.SkipWithError("the touches left the player and the browser");
  const double perRun = std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(state.iterations());
  state.counters["x_frame_memcpy"] = perRun / baseline;
  state.counters["run_ms"] = perRun / 1e6;
  state.counters["median_ms"] = MedianMs(std::move(runs));
  ResetApp();
}
BENCHMARK(AlreadyLoaded)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
