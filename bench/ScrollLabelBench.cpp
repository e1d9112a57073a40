// One marquee step of a 400 x 30 scrolling label whose text is wider than
// the label (saved background into the buffer, the text twice, the buffer
// onto the control), against drawing the same text once into a surface of
// that size, measured in the same run. "x_draw_once" is the step's time
// over the single draw; the goal is at most 4.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "draw/ScrollLabel.h"
#include "platform/forms/Desktop.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/text/Font.h"
#include "platform/text/FontCache.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "support/HeadlessBench.h"

namespace {

using namespace dw;
using Clock = std::chrono::steady_clock;

const std::string kText =
    "Now playing: a long title of a song that does not fit the label - and its artist, album and year";

platform::FontSpec Spec() {
  platform::FontSpec spec;
  spec.name = "DejaVu Sans";
  spec.size = 12;
  return spec;
}

// Nanoseconds of drawing kText once into a 400 x 30 surface, the best of a few.
double DrawOnceNs(const platform::Font& face) {
  platform::Surface surface(400, 30, 0xFF203040);
  double best = 1e18;
  for (int round = 0; round < 5; ++round) {
    const auto start = Clock::now();
    for (int k = 0; k < 200; ++k) {
      face.DrawLine(surface, surface.Bounds(), 0, 0, kText, 0xFFFFFFFFu);
      benchmark::DoNotOptimize(surface.Data());
      benchmark::ClobberMemory();
    }
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / 200);
  }
  return best;
}

void MarqueeStep(benchmark::State& state) {
  auto runtime = bench::StartHeadlessApp();
  platform::Form& form = runtime->GetDesktop().CreateForm("bench");
  form.SetBounds(0, 0, 400, 30);
  form.Show();
  platform::Surface picture(400, 30, 0xFF203040);
  platform::DeviceContext pictureDC(picture);
  ScrollLabel& label = form.Add<ScrollLabel>("lblScroll", 1);
  label.SetBounds(0, 0, 400, 30);
  label.SetFontName(Spec().name);
  label.SetFontSize(static_cast<int16_t>(Spec().size));
  label.SetForeColor(0xFFFFFF);
  label.Mode = 1;
  label.MakeTransparent(0, 0, pictureDC.Handle());
  label.SetVisible(true);
  label.SetCaption(kText);
  if (label.TextExtent() <= 400) state.SkipWithError("the text fits: no marquee");
  auto face = platform::FontCache::Get(Spec());
  if (!face) state.SkipWithError("no font");
  const double baseline = face ? DrawOnceNs(*face) : 1;
  const auto start = Clock::now();
  for (auto _ : state) {
    label.ScrollTick();
    benchmark::DoNotOptimize(label.Buffer().Data());
  }
  const double perStep =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(state.iterations());
  state.counters["x_draw_once"] = perStep / baseline;
  state.counters["draw_once_us"] = baseline / 1000.0;
  ResetApp();
}
BENCHMARK(MarqueeStep)->Unit(benchmark::kMicrosecond);

}  // namespace
