// A playing 1280 × 720 H.264 clip, frame after frame, end to end: decoded
// by libmpv, drawn by its software renderer into an 800 × 480 MovieView
// (the program's pixels) and presented by the program's presenter on the
// display this machine gives the program (Runtime::Open: SDL where a
// display answers or DW_DISPLAY=sdl, else headless; the label says which).
// mpv shows each frame as soon as it is decoded (untimed) and plays the
// clip over and over, so a frame's time is the whole path's, not the clip's
// pace. Next to each frame, in the same iteration, a memcpy of one 800 × 480
// frame is timed: counters "ms_per_frame", "memcpy_ms" and "ratio" =
// frame / memcpy. "first_ms" is the first frame after a size change (mpv
// sets up its scaler again).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "playback/video/MpvMovie.h"
#include "playback/video/MpvMovieHandle.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/HeadlessBench.h"
#include "support/VideoFiles.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int kWidth = 800, kHeight = 480;

// One frame's worth of pixels copied, the yardstick of each iteration.
class FrameCopy {
 public:
  FrameCopy() : from_(static_cast<size_t>(kWidth) * kHeight, 0xFF102030u), to_(from_.size()) {}
  double Ms() {
    const auto start = Clock::now();
    std::memcpy(to_.data(), from_.data(), from_.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to_.data());
    benchmark::ClobberMemory();
    return ::Ms(Clock::now() - start).count();
  }

 private:
  std::vector<uint32_t> from_, to_;
};

void WriteMpvConf(const std::string& path) {
  if (std::FILE* conf = std::fopen(path.c_str(), "wb")) {
    // No sound card; every frame as soon as it is decoded; the clip again
    // from its start at its end.
    std::fputs("ao=null\nuntimed=yes\nloop-file=inf\n", conf);
    std::fclose(conf);
  }
}

void BM_PlayingClip720pInto800x480(benchmark::State& state) {
  dw::bench::ScratchFolder folder("dwbench-movie");
  const std::string clip = dw::test::HdTestClip(folder.Path() + "hd.mp4");
  if (clip.empty()) {
    state.SkipWithError("ffmpeg made no clip");
    return;
  }
  WriteMpvConf(folder.Path() + "mpv.conf");
  dw::ResetApp();
  dw::InitFileManager(folder.Path(), folder.Path());
  auto runtime = dw::platform::Runtime::Open(kWidth, kHeight, false);
  dw::app().runtime = runtime.get();
  dw::platform::Form& form = runtime->GetDesktop().CreateForm("frmMP");
  form.SetBounds(0, 0, kWidth, kHeight);
  form.Show();
  {
    dw::MpvMovie movie(runtime->Loop(), runtime->GetDesktop());
    movie.Filename = clip;
    // The open waits 2 s for the first frame: a machine busy enough to
    // miss that gets two more tries.
    for (int tries = 0; tries < 3 && (tries == 0 || movie.Error != 0); ++tries)
      movie.openMovieWindow(static_cast<long long>(form.Handle().id), "child");
    dw::MpvMovieHandle* player = movie.Player();
    if (movie.Error != 0 || !player) {
      state.SkipWithError(("the clip did not open (error " + std::to_string(movie.Error) + ")").c_str());
    } else {
      dw::platform::EventLoop& loop = runtime->Loop();
      dw::platform::Presenter& presenter = runtime->GetPresenter();
      // The first frame after a size change, then the steady cost.
      movie.sizeLocateMovie(0, 0, kWidth - 1, kHeight);
      const auto first = Clock::now();
      movie.sizeLocateMovie(0, 0, kWidth, kHeight);
      const double firstMs = Ms(Clock::now() - first).count();
      presenter.PresentNow();
      movie.playMovie();
      // The decoder's threads under way.
      const int64_t started = player->FramesDrawn();
      loop.RunUntil([&] { return player->FramesDrawn() >= started + 10; }, std::chrono::seconds(20));
      FrameCopy copy;
      double frameMs = 0, copyMs = 0;
      const int64_t drawnBefore = player->FramesDrawn();
      for (auto _ : state) {
        const auto start = Clock::now();
        const int64_t drawn = player->FramesDrawn();
        if (!loop.RunUntil([&] { return player->FramesDrawn() > drawn; }, std::chrono::seconds(5))) {
          state.SkipWithError("no new frame came within 5 s");
          break;
        }
        presenter.PresentChanges();
        frameMs += Ms(Clock::now() - start).count();
        copyMs += copy.Ms();
      }
      const double frames = static_cast<double>(player->FramesDrawn() - drawnBefore);
      const double n = static_cast<double>(state.iterations());
      state.counters["ms_per_frame"] = frameMs / n;
      state.counters["memcpy_ms"] = copyMs / n;
      state.counters["ratio"] = copyMs > 0 ? frameMs / copyMs : 0;
      state.counters["first_ms"] = firstMs;
      state.counters["frames"] = frames;
      state.counters["dropped"] = static_cast<double>(player->FramesDropped());
      state.SetLabel("presented on the " + runtime->GetDisplay().Kind() + " display");
    }
    movie.closeMovie();
  }
  runtime.reset();
  dw::ResetApp();
}

}  // namespace

BENCHMARK(BM_PlayingClip720pInto800x480)->Unit(benchmark::kMillisecond);
