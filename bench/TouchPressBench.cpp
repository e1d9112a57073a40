// How fast a touch shows its pressed picture: from the touch-down on one
// button of an 800 x 480 screen to the frame presented, and how much of the
// display that press damages (reported as a counter, in pixels).
#include <benchmark/benchmark.h>

#include "draw/MemoryBitmap.h"
#include "platform/forms/Form.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"
#include "support/BenchScreen.h"
#include "support/HeadlessBench.h"

namespace {

using namespace dw;

void PressToPressedPicture(benchmark::State& state) {
  auto runtime = bench::HeadlessRuntime();
  ResetApp();
  app().runtime = runtime.get();
  app().shell.fastmode = 0;
  ScreenHandle handle = bench::ShownColourScreen();
  SkinForm& s = *handle;
  s.AddBtn("B,350,200,100,60,\"GO\"");
  platform::Presenter& presenter = runtime->GetPresenter();
  presenter.PresentNow();

  int64_t damaged = 0;
  for (auto _ : state) {
    s.Form_MouseDown(1, 0, 400, 230);
    const platform::Rect d = runtime->GetDesktop().Damaged();
    damaged = static_cast<int64_t>(d.w) * d.h;
    presenter.PresentChanges();
    state.PauseTiming();
    s.ForcedRelease();
    presenter.PresentChanges();
    state.ResumeTiming();
  }
  state.counters["damaged_px"] = static_cast<double>(damaged);
  state.counters["screen_px"] = 800.0 * 480.0;
  UnloadScreen(handle);
  ResetApp();
}
BENCHMARK(PressToPressedPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
