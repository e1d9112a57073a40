// Shaping a screen window after its picture, over a window that already has
// a clip region (a rectangle cut), next to the least any shaping costs: one
// plain scan of the picture's pixels for the key colour, timed in the same
// run. The counter shape_per_scan is the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>

#include "draw/MemoryBitmap.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/forms/Form.h"
#include "screen/CutWindowRect.h"
#include "shell/ScreenHandle.h"
#include "screen/ShapeWindowFromPicture.h"
#include "screen/SkinForm.h"
#include "support/HeadlessBench.h"

namespace {

using namespace dw;
using Clock = std::chrono::steady_clock;

constexpr int kW = 800, kH = 480;
constexpr uint32_t kKey = 0xFF00FF;

// 2,000 key runs of 20 pixels: four in every row, one more in the first 80.
std::shared_ptr<MemoryBitmap> KeyedPicture() {
  auto b = std::make_shared<MemoryBitmap>();
  b->CreateAtSize(kW, kH);
  int32_t w = -1, h = -1;
  b->Fill(0x336699, 0, 0, w, h);
  for (int y = 0; y < kH; ++y)
    for (int k = 0; k < (y < 80 ? 5 : 4); ++k) {
      int32_t rw = 20, rh = 1;
      b->Fill(kKey, 100 + 150 * k, y, rw, rh);
    }
  return b;
}

size_t ScanForKey(const platform::Surface& s) {
  size_t keyed = 0;
  for (int y = 0; y < s.Height(); ++y) {
    const uint32_t* row = s.Row(y);
    for (int x = 0; x < s.Width(); ++x) keyed += (row[x] & 0xFFFFFFu) == 0xFF00FFu;
  }
  return keyed;
}

void ShapeOverAClipRegion(benchmark::State& state) {
  auto runtime = bench::HeadlessRuntime();
  ResetApp();
  app().runtime = runtime.get();
  app().shell.fastmode = 0;
  ScreenHandle handle = NewScreen();
  SkinForm& s = *handle;
  s.OW = s.W = kW;
  s.OH = s.H = kH;
  s.Window().SetBounds(0, 0, kW, kH);
  const auto picture = KeyedPicture();
  s.DCPic(3, picture);
  const platform::Surface* pixels = platform::DeviceContext::SurfaceOf(picture->HDC());
  if (!pixels) {
    state.SkipWithError("no picture");
    return;
  }
  double shaping = 0, scanning = 0;
  size_t keyed = 0;
  for (auto _ : state) {
    s.Window().ClearClip();
    CutWindowRect(s.Window(), 10, 10, 200, 100);
    const auto t0 = Clock::now();
    ShapeWindowFromPicture(s);
    const auto t1 = Clock::now();
    keyed = ScanForKey(*pixels);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(keyed);
    shaping += std::chrono::duration<double>(t1 - t0).count();
    scanning += std::chrono::duration<double>(t2 - t1).count();
  }
  if (keyed != 2000u * 20u) state.SkipWithError("the picture does not hold 2,000 key runs");
  if (s.Window().InClip(105, 200) || !s.Window().InClip(300, 300) || s.Window().InClip(50, 50))
    state.SkipWithError("the window was not shaped");
  const double n = static_cast<double>(state.iterations());
  state.counters["shape_ms"] = shaping * 1e3 / n;
  state.counters["scan_ms"] = scanning * 1e3 / n;
  state.counters["shape_per_scan"] = shaping / scanning;
  UnloadScreen(handle);
  ResetApp();
}

}  // namespace

BENCHMARK(ShapeOverAClipRegion)->Unit(benchmark::kMillisecond);
