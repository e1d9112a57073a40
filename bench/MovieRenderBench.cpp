// One frame of a 1280 × 720 H.264 clip drawn by mpv's software renderer
// into an 800 × 480 MovieView and composed into the display's frame, next
// to a memcpy of the same 800 × 480 frame measured in the same run:
// counters "ms_per_frame" and "ratio" = frame / memcpy. "first_ms" is the
// first frame after a size change (mpv sets up its scaler again).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/forms/Form.h"
#include "platform/loop/SystemClock.h"
#include "platform/Runtime.h"
#include "playback/video/MpvMovie.h"
#include "playback/video/MpvMovieHandle.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/HeadlessBench.h"
#include "support/VideoFiles.h"

namespace {

using Ms = std::chrono::duration<double, std::milli>;

double MemcpyMs(int width, int height, int rounds) {
  std::vector<uint32_t> from(static_cast<size_t>(width) * height, 0xFF102030u);
  std::vector<uint32_t> to(from.size());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  return Ms(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_MovieFrame720pInto800x480(benchmark::State& state) {
  dw::bench::ScratchFolder folder("dwbench-movie");
  const std::string clip = dw::test::HdTestClip(folder.Path() + "hd.mp4");
  if (clip.empty()) {
    state.SkipWithError("ffmpeg made no clip");
    return;
  }
  std::FILE* conf = std::fopen((folder.Path() + "mpv.conf").c_str(), "wb");
  if (conf) {
    std::fputs("ao=null\n", conf);
    std::fclose(conf);
  }
  dw::ResetApp();
  dw::InitFileManager(folder.Path(), folder.Path());
  auto runtime = std::make_unique<dw::platform::Runtime>(
      std::make_unique<dw::platform::SystemClock>(), std::make_unique<dw::platform::HeadlessDisplay>(800, 480),
      std::make_unique<dw::platform::FakeDisplayModes>(dw::platform::DisplayMode{800, 480, 32, 60}));
  dw::app().runtime = runtime.get();
  dw::platform::Form& form = runtime->GetDesktop().CreateForm("frmMP");
  form.SetBounds(0, 0, 800, 480);
  form.Show();
  {
    dw::MpvMovie movie(runtime->Loop(), runtime->GetDesktop());
    movie.Filename = clip;
    movie.openMovieWindow(static_cast<long long>(form.Handle().id), "child");
    if (movie.Error != 0 || !movie.Player()) {
      state.SkipWithError("the clip did not open");
    } else {
      // The first frame after a size change, then the steady cost.
      movie.sizeLocateMovie(0, 0, 799, 480);
      const auto first = std::chrono::steady_clock::now();
      movie.sizeLocateMovie(0, 0, 800, 480);
      const double firstMs = Ms(std::chrono::steady_clock::now() - first).count();
      runtime->GetPresenter().PresentNow();
      const double copy = MemcpyMs(800, 480, 200);
      const auto start = std::chrono::steady_clock::now();
      for (auto _ : state) {
        movie.Player()->Redraw();
        runtime->GetPresenter().PresentNow();
      }
      const double perFrame =
          Ms(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
      state.counters["ms_per_frame"] = perFrame;
      state.counters["memcpy_ms"] = copy;
      state.counters["ratio"] = perFrame / copy;
      state.counters["first_ms"] = firstMs;
    }
    movie.closeMovie();
  }
  runtime.reset();
  dw::ResetApp();
}

}  // namespace

BENCHMARK(BM_MovieFrame720pInto800x480)->Unit(benchmark::kMillisecond);
