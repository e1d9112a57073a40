// Composing an 800 x 480 frame with the dimmer at 50 percent and a fade
// window halfway through its fade over the screen, next to composing the same
// screen alone, in the same run. The counter "x_plain" is how many times the
// plain frame's time the dimmed and fading frame takes (goal: at most 3).
// Each iteration times both back to back, so a busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <memory>

#include "draw/DimmerWindow.h"
#include "draw/FadeOutWindow.h"
#include "platform/forms/Compositor.h"
#include "platform/forms/Form.h"
#include "platform/pixels/PixelLoops.h"
#include "support/HeadlessBench.h"

namespace {

using namespace dw;
using platform::Rect;

constexpr int kW = 800, kH = 480;

// A screen: its base colour with a few lighter buttons and some button-face
// pixels, which the fade's default key lets through.
platform::Form& MakeScreen(platform::Desktop& desktop) {
  platform::Form& form = desktop.CreateForm("frmSkin");
  form.SetBounds(0, 0, kW, kH);
  form.Picture().Fill(0xFF202020u);
  for (int i = 0; i < 6; ++i) platform::FillRect(form.Picture(), Rect{16 + i * 130, 88, 120, 160}, 0xFF3060A0u);
  platform::FillRect(form.Picture(), Rect{16, 300, 760, 40}, 0xFFF0F0F0u);
  form.Show();
  return form;
}

void BM_DimmedAndFadingFrameVsPlainFrame(benchmark::State& state) {
  auto plain = bench::HeadlessRuntime();
  MakeScreen(plain->GetDesktop());

  auto dimmed = bench::HeadlessRuntime();
  ResetApp();
  app().runtime = dimmed.get();
  MakeScreen(dimmed->GetDesktop());
  DimmerWindow& dimmer = app().draw.Dimmer;
  dimmer.Move(0, 0, kW, kH);
  dimmer.SetOpacity(50 * 255 / 100);
  dimmer.SetClickThrough(true);
  dimmer.SetTopMost();
  dimmer.Show();
  auto fade = FadeOutWindow::New();
  fade->FadeRect(0, 0, 0, 0, kW, kH);
  dimmed->Loop().RunFor(std::chrono::milliseconds(125));  // halfway: opacity 130
  if (!fade->Window() || fade->Window()->Opacity() != 130) {
    state.SkipWithError("the fade window is not halfway");
    return;
  }

  platform::Surface plainFrame, dimmedFrame;
  double pathNs = 0, baseNs = 0;
  for (auto _ : state) {
    const double p = bench::NsOnce([&] { platform::Compositor::Compose(dimmed->GetDesktop(), dimmedFrame); });
    state.PauseTiming();
    baseNs += bench::NsOnce([&] { platform::Compositor::Compose(plain->GetDesktop(), plainFrame); });
    state.ResumeTiming();
    pathNs += p;
  }
  state.counters["x_plain"] = baseNs > 0 ? pathNs / baseNs : 0;
  ResetApp();
}
BENCHMARK(BM_DimmedAndFadingFrameVsPlainFrame);

}  // namespace
