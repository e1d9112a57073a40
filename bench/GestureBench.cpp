// The gesture tracker's cost while nothing is drawn, and the cost of one
// stamp of the trail, each against its yardstick in the same run:
//  - an idle tick of the 5 ms timer (gestures loaded, no finger down)
//    against reading the pointer state alone as a tick needs it: the main
//    menu looked up, the pointer's place on it, the left button and Shift
//    (counter "x_read", goal: at most 3). For information, "x_raw" is the
//    tick against the input router's four bare fields, a read that costs
//    next to nothing here (on the first platform it was a system call);

//  - one stamp of the 40 x 40 brush on the overlay, with its repaint asked
//    for, against one 44 x 44 per-pixel blend at the same constant alpha
//    (counter "x_blend", goal: at most 2).
// Each iteration times both back to back, so a busy machine slows both alike;
// the tiny idle tick is timed over batches of calls.
#include <benchmark/benchmark.h>

#include "draw/GesturePointer.h"
#include "draw/SnapshotOverlay.h"
#include "draw/SnapshotServices.h"
#include "draw/TrailBrush.h"
#include "platform/pixels/Blend.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/forms/Form.h"
#include "support/BenchScreen.h"
#include "support/HeadlessBench.h"

namespace {

using namespace dw;

constexpr int kBatch = 1000;

void BM_IdleTickVsPointerRead(benchmark::State& state) {
  auto runtime = bench::HeadlessRuntime();
  ResetApp();
  app().runtime = runtime.get();
  app().shell.fastmode = 0;
  ScreenHandle menu = bench::ShownColourScreen();
  app().screen.Screens.push_back(menu);  // screen 0, the main menu
  app().startup.Gestures = {"\"GO\",E ", "\"BACK\",W "};
  InstallSnapshotServices();
  LoadGestureWindow();
  auto& overlay = dynamic_cast<SnapshotOverlay&>(*app().draw.GestureWindow);
  const platform::InputRouter& input = runtime->Input();
  runtime->Input().NoteCursor(400, 240);

  double tickNs = 0, readNs = 0, rawNs = 0;
  for (auto _ : state) {
    tickNs += bench::NsOnce([&] {
      for (int i = 0; i < kBatch; ++i) overlay.DrawTick();
    });
    state.PauseTiming();
    readNs += bench::NsOnce([&] {
      for (int i = 0; i < kBatch; ++i) {
        benchmark::DoNotOptimize(ReadGestureInput(input, *app().screen.Screens[0].Get()));
        benchmark::ClobberMemory();
      }
    });
    rawNs += bench::NsOnce([&] {
      for (int i = 0; i < kBatch; ++i) {
        benchmark::DoNotOptimize(input.CursorX());
        benchmark::DoNotOptimize(input.CursorY());
        benchmark::DoNotOptimize(input.ButtonsDown());
        benchmark::DoNotOptimize(input.ShiftDown());
        benchmark::ClobberMemory();
      }
    });
    state.ResumeTiming();
  }
  if (overlay.Visible() || overlay.Tracker().PointCount() != 0) state.SkipWithError("an idle tick started a stroke");
  state.counters["x_read"] = readNs > 0 ? tickNs / readNs : 0;
  state.counters["x_raw"] = rawNs > 0 ? tickNs / rawNs : 0;
  UnloadScreen(menu);
  ResetApp();
}
BENCHMARK(BM_IdleTickVsPointerRead);

void BM_StampVsBlend(benchmark::State& state) {
  auto runtime = bench::HeadlessRuntime();
  platform::Form& overlay = runtime->GetDesktop().CreateForm("frmDraw");
  overlay.SetBounds(0, 0, 800, 480);
  overlay.Picture().Fill(0xFF202020u);
  overlay.Show();
  platform::DeviceContext dc(overlay.Picture());
  const TrailBrush brush;
  // The yardstick: a premultiplied 44 x 44 picture blended the same way.
  platform::Surface square(44, 44, 0xFFC02020u);

  double stampNs = 0, blendNs = 0;
  int step = 0;
  for (auto _ : state) {
    // Along a line, as a stroke stamps.
    const int x = 40 + (step * 20) % 700;
    ++step;
    stampNs += bench::NsOnce([&] { overlay.Refresh(brush.Stamp(dc.Handle(), {x, 240})); });
    state.PauseTiming();
    blendNs += bench::NsOnce([&] {
      platform::BlendPremultiplied(overlay.Picture(), platform::Rect{x - 22, 300, 44, 44}, square, square.Bounds(),
                                   TrailBrush::kStampAlpha, platform::StretchMode::Nearest);
    });
    runtime->GetDesktop().TakeDamage();
    state.ResumeTiming();
  }
  state.counters["x_blend"] = blendNs > 0 ? stampNs / blendNs : 0;
}
BENCHMARK(BM_StampVsBlend);

}  // namespace
