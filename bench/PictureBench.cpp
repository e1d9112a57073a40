// Pictures and text on the way to a first frame, each with its ratio to a
// baseline measured in the same run (memcpy of the same 800 x 480 frame):
// - DecodeSkinPicture: one full-size PNG of the shipped skin, read and
//   decoded into the surface that keeps it (premultiplied in the same pass);
// - FirstShow150Labels: a screen of 150 labels shown for the first time
//   (label set-up, fonts, one compose with every label painted).
// Absolute times print as the benchmark's own time column.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/forms/Desktop.h"
#include "platform/text/FontCache.h"
#include "platform/text/FontTextPainter.h"
#include "platform/pictures/Picture.h"
#include "platform/Runtime.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"
#include "support/HeadlessBench.h"

namespace {

using namespace dw;
using Clock = std::chrono::steady_clock;

// Nanoseconds of one memcpy of an 800 x 480 32-bit frame, the best of a few.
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

void Report(benchmark::State& state, Clock::duration spent, double baselineNs) {
  const double perRun = std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(state.iterations());
  state.counters["x_frame_memcpy"] = perRun / baselineNs;
  state.counters["memcpy_us"] = baselineNs / 1000.0;
}

void DecodeSkinPicture(benchmark::State& state) {
  const std::string path = std::string(DW_SOURCE_DIR) + "/skins/default/menu_base.png";
  const double baseline = FrameCopyNs();
  const auto start = Clock::now();
  for (auto _ : state) {
    platform::PictureLoad load = platform::LoadPicture(path, platform::PictureMode::Alpha);
    if (!load.Ok()) state.SkipWithError("menu_base.png does not decode");
    benchmark::DoNotOptimize(load.picture.Data());
  }
  Report(state, Clock::now() - start, baseline);
}
BENCHMARK(DecodeSkinPicture)->Unit(benchmark::kMicrosecond);

void FirstShow150Labels(benchmark::State& state) {
  auto runtime = bench::HeadlessRuntime();
  platform::InstallFontTextPainter();
  const double baseline = FrameCopyNs();
  Clock::duration spent{};
  for (auto _ : state) {
    state.PauseTiming();
    ResetApp();
    app().runtime = runtime.get();
    app().shell.fastmode = 0;
    platform::FontCache::Clear();  // each run opens its fonts as a first show does
    ScreenHandle handle = NewScreen();
    SkinForm& s = *handle;
    s.Tag = "labels.skin";
    s.OW = s.W = 800;
    s.OH = s.H = 480;
    s.Window().SetBounds(0, 0, 800, 480);
    const char* fonts[] = {"Arial", "DejaVu Sans", "Liberation Serif"};
    for (int k = 0; k < 150; ++k) {
      std::string line = "L," + std::to_string(k % 10 * 80) + "," + std::to_string(k / 10 * 32) + ",78,30,255,255,255," +
                         std::to_string(9 + k % 4) + ",\"" + fonts[k % 3] + (k % 5 == 0 ? ":B" : "") +
                         "\",\"=Label " + std::to_string(k) + "\",\"" + (k % 2 ? "left" : "center") + "\"";
      s.Addlbl(line);
    }
    state.ResumeTiming();
    const auto start = Clock::now();
    s.ShowForm();
    runtime->GetPresenter().PresentNow();
    spent += Clock::now() - start;
    state.PauseTiming();
    UnloadScreen(handle);
    ResetApp();
    state.ResumeTiming();
  }
  Report(state, spent, baseline);
}
BENCHMARK(FirstShow150Labels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
