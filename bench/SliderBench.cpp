// Drawing sliders: one UpdateSliders call on a screen of 20 vertical
// fill-picture sliders whose value changes on every call (each slider reads
// its picture afresh, keys out its empty part, draws background, picture
// and thumb and brings its track onto the window), with its ratio to a
// baseline measured in the same run, beside every call: decoding those 20
// pictures alone. The benchmark's time column holds both.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "draw/MemoryBitmap.h"
#include "platform/forms/Form.h"
#include "platform/display/Presenter.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"
#include "support/BenchScreen.h"
#include "support/HeadlessBench.h"

namespace {

using namespace dw;
using Clock = std::chrono::steady_clock;

constexpr int kSliders = 20;
constexpr int kPictureWidth = 24;
constexpr int kPictureHeight = 300;

void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A 24-bit BMP with a vertical gradient, as a fill picture looks.
std::string FillPicture(int w, int h, int seed) {
  std::string bits;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bits.push_back(static_cast<char>((y + seed) & 0xFF));
      bits.push_back(static_cast<char>((x * 7 + seed) & 0xFF));
      bits.push_back(static_cast<char>(200 - (y & 0x7F)));
    }
    while (bits.size() % 4) bits.push_back(0);
  }
  std::string s = "BM";
  Put32(s, static_cast<uint32_t>(54 + bits.size()));
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<uint32_t>(w));
  Put32(s, static_cast<uint32_t>(h));
  Put16(s, 1);
  Put16(s, 24);
  for (int i = 0; i < 6; ++i) Put32(s, 0);
  return s + bits;
}

std::string PictureName(int i) { return "fill" + std::to_string(i) + ".bmp"; }

// Decodes the 20 pictures once.
void DecodeTwenty(const std::string& folder) {
  for (int i = 0; i < kSliders; ++i) {
    MemoryBitmap b;
    int32_t w = -1, h = -1;
    b.FromFile(folder + PictureName(i), w, h);
    benchmark::DoNotOptimize(b.HasPicture);
  }
}

void UpdateTwentyFillSliders(benchmark::State& state) {
  bench::ScratchFolder folder("dw-slider-bench");
  for (int i = 0; i < kSliders; ++i)
    std::ofstream(folder.Dir() / PictureName(i), std::ios::binary)
        << FillPicture(kPictureWidth, kPictureHeight, i * 13);
  {
    std::ofstream(folder.Dir() / "thumb.bmp", std::ios::binary) << FillPicture(4, 4, 99);
  }
  auto runtime = bench::HeadlessRuntime();
  ResetApp();
  app().runtime = runtime.get();
  app().shell.fastmode = 0;
  app().shell.skinpath = folder.Path();
  ScreenHandle handle = bench::ShownColourScreen();
  SkinForm& s = *handle;
  for (int i = 0; i < kSliders; ++i) {
    const std::string x = std::to_string(10 + 38 * i);
    const std::string rect = x + ",40," + std::to_string(kPictureWidth) + "," + std::to_string(kPictureHeight);
    s.AddSldr("S," + rect + "," + rect + ",V,\"" + PictureName(i) + "\",\"thumb.bmp\",12,\"$level$\",\"\"");
  }
  platform::Presenter& presenter = runtime->GetPresenter();
  presenter.PresentNow();

  // The baseline is measured beside every call, so that both see the same
  // load on the machine.
  int32_t value = 0;
  Clock::duration spent{}, decoding{};
  for (auto _ : state) {
    value = (value + 2741) % 65537;  // a new value on every call
    app().shell.Variables.Set("level", std::to_string(value));
    const auto start = Clock::now();
    s.UpdateSliders();
    const auto middle = Clock::now();
    DecodeTwenty(folder.Path());
    decoding += Clock::now() - middle;
    spent += middle - start;
    state.PauseTiming();
    presenter.PresentChanges();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  const double perCall = std::chrono::duration<double, std::nano>(spent).count() / runs;
  const double baseline = std::chrono::duration<double, std::nano>(decoding).count() / runs;
  state.counters["x_decode20"] = perCall / baseline;
  state.counters["decode20_us"] = baseline / 1000.0;
  state.counters["update_us"] = perCall / 1000.0;
  UnloadScreen(handle);
  ResetApp();
}
BENCHMARK(UpdateTwentyFillSliders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
