// The wipes 1 to 9 at a transition time of 0.2 s over an 800 x 480 screen,
// with frames 16 ms apart on a fake clock (the presenter composes each), in
// the same run as:
//  - a bare loop that sets the same regions and pumps, nothing else. The
//    counter "x_bare" is how many times its time the effects take (goal: at
//    most 1.5): what the effect adds of its own per frame.
//  - one plain compose of the frame. The counter "x_compose" is how many
//    times that one frame of a wipe takes (goal: at most 2).
// Each iteration times both back to back, so a busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "draw/SnapshotOverlay.h"
#include "platform/forms/Compositor.h"
#include "platform/loop/FakeClock.h"
#include "platform/forms/Form.h"
#include "platform/pixels/PixelLoops.h"
#include "platform/pixels/Region.h"
#include "support/HeadlessBench.h"

namespace {

using namespace dw;
using namespace std::chrono_literals;
using platform::Rect;

constexpr int kW = 800, kH = 480;

struct Scene {
  std::unique_ptr<platform::Runtime> runtime = bench::HeadlessRuntime(kW, kH);
  platform::Form* screen = nullptr;
  platform::Form* overlay = nullptr;
  // The regions each effect showed, frame by frame.
  std::vector<std::vector<Rect>> shown = std::vector<std::vector<Rect>>(10);
  int recording = 0;

  Scene() {
    platform::Desktop& desktop = runtime->GetDesktop();
    screen = &desktop.CreateForm("frmSkin");
    screen->SetBounds(0, 0, kW, kH);
    screen->Picture().Fill(0xFF202020u);
    for (int i = 0; i < 6; ++i) platform::FillRect(screen->Picture(), Rect{16 + i * 130, 88, 120, 160}, 0xFF3060A0u);
    screen->Show();
    overlay = &desktop.CreateForm("frmDraw");
    overlay->SetBounds(0, 0, kW, kH);
    overlay->Picture().Fill(0xFF102040u);
    overlay->SetTopMost(true);
    // Frames 16 ms apart: every pump moves the clock on, and the presenter's
    // timer composes what changed.
    auto& clock = static_cast<platform::FakeClock&>(runtime->GetClock());
    runtime->Loop().AddSource([this, &clock] {
      clock.Advance(16ms);
      if (recording && overlay->Visible() && overlay->Clip()) shown[recording].push_back(overlay->Clip()->Bounds());
    });
  }
};

void BM_WipesVsBareRegionLoop(benchmark::State& state) {
  Scene scene;
  SnapshotOverlay wipes;
  platform::EventLoop& loop = scene.runtime->Loop();
  for (int16_t effect = 1; effect <= 9; ++effect) {
    scene.recording = effect;
    scene.overlay->Show(false);
    wipes.HideEx(*scene.overlay, effect, 0.2);
  }
  scene.recording = 0;

  double pathNs = 0, baseNs = 0;
  for (auto _ : state) {
    const double p = bench::NsOnce([&] {
      for (int16_t effect = 1; effect <= 9; ++effect) {
        scene.overlay->Show(false);
        wipes.HideEx(*scene.overlay, effect, 0.2);
      }
    });
    state.PauseTiming();
    baseNs += bench::NsOnce([&] {
      for (int effect = 1; effect <= 9; ++effect) {
        scene.overlay->Show(false);
        for (const Rect& r : scene.shown[effect]) {
          scene.overlay->SetClip(platform::Region::FromRects(kW, kH, {r}));
          loop.DoEvents();
        }
        scene.overlay->Hide();
        scene.overlay->ClearClip();
        loop.DoEvents();
      }
    });
    state.ResumeTiming();
    pathNs += p;
  }
  state.counters["x_bare"] = baseNs > 0 ? pathNs / baseNs : 0;
}
BENCHMARK(BM_WipesVsBareRegionLoop)->Unit(benchmark::kMillisecond);

void BM_OneWipeFrameVsPlainCompose(benchmark::State& state) {
  Scene scene;
  platform::EventLoop& loop = scene.runtime->Loop();
  scene.overlay->Show(false);
  platform::Surface frame;
  double pathNs = 0, baseNs = 0;
  int width = kW;
  for (auto _ : state) {
    // A frame of effect 3: the region 72 pixels narrower, pumped and presented.
    width = width > 72 ? width - 72 : kW;
    const double p = bench::NsOnce([&] {
      scene.overlay->SetClip(platform::Region::FromRects(kW, kH, {Rect{0, 0, width, kH}}));
      loop.DoEvents();
    });
    state.PauseTiming();
    baseNs += bench::NsOnce([&] { platform::Compositor::Compose(scene.runtime->GetDesktop(), frame); });
    state.ResumeTiming();
    pathNs += p;
  }
  state.counters["x_compose"] = baseNs > 0 ? pathNs / baseNs : 0;
}
BENCHMARK(BM_OneWipeFrameVsPlainCompose);

}  // namespace
