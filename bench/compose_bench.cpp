// Composing one 800x480 frame from three forms: an opaque screen, a
// colour-keyed overlay with a hole, and a half-opaque dimmer over both.
#include <benchmark/benchmark.h>

#include "platform/forms/Compositor.h"
#include "platform/forms/Desktop.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/FakeClock.h"
#include "platform/pixels/PixelLoops.h"

namespace {

using namespace dw::platform;

// The three forms are made and shown once, before the timed loop, so each iteration measures only
// Compose over a desktop that stays the same.
void ComposeThreeForms(benchmark::State& state) {
  FakeClock clock;
  EventLoop loop(clock);
  Desktop desktop(loop, 800, 480);
  auto make = [&](Rect r, uint32_t colour) -> Form& {
    Form& f = desktop.CreateForm();
    f.SetBackColour(colour);
    f.SetBounds(r.x, r.y, r.w, r.h);
    f.Cls();
    f.Show();
    return f;
  };
  make(Rect{0, 0, 800, 480}, 0x404040);
  Form& keyed = make(Rect{100, 60, 600, 360}, 0x0000FF);
  // The hole is in the form's own coordinates: with the form at 100,60 it covers 200,160 to
  // 600,320 of the frame. It is filled after make, whose Cls would clear it.
  FillRect(keyed.Picture(), Rect{100, 100, 400, 160}, ArgbFromColour(0xFF00FF));
  keyed.SetColourKey(0xFF00FF);
  Form& dimmer = make(Rect{0, 0, 800, 480}, 0);
  dimmer.SetOpacity(128);
  dimmer.SetClickThrough(true);
  dimmer.SetTopMost(true);

  Surface frame;
  for (auto _ : state) {
    Compositor::Compose(desktop, frame);
    benchmark::DoNotOptimize(frame.Data());
  }
  // kIsRate divides the count by the measured time: 500 iterations in 2 s give 250.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ComposeThreeForms)->Unit(benchmark::kMillisecond);

}  // namespace
