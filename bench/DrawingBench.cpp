// Per-operation cost of the drawing paths a screen uses every frame, next to
// a plain memcpy of the same bytes (the physical limit).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/pixels/Blend.h"
#include "platform/pixels/Blit.h"
#include "platform/text/Font.h"
#include "platform/pixels/PixelMath.h"

namespace {

using dw::platform::Surface;

// All the full-surface cases write this size, so their byte rates can be set directly against the
// memcpy case.
constexpr int kW = 800, kH = 480;

// A picture with a quarter of its pixels in the key colour.
Surface Keyed(int w, int h) {
  Surface s(w, h, 0xFF336699u);
  // The key colour falls in 16-pixel tiles along diagonals, not in single pixels: at (48, 16) the
  // sum is 3 + 1 = 4, so that tile is key, while its neighbour at (64, 16) gives 5 and stays blue.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x / 16 + y / 16) % 4 == 0) s.SetPixel(x, y, 0xFFFF00FFu);
  return s;
}

void SetBytes(benchmark::State& state, int w, int h) {
  // One 800 x 480 pass is 1,536,000 bytes, so an int would overflow after 1,398 iterations; the
  // cast comes first to make the whole product 64-bit. The stretch cases pass the target size, so
  // they count bytes written, not the smaller source.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * 4);
}

void BM_Memcpy800x480(benchmark::State& state) {
  std::vector<uint32_t> a(kW * kH, 1), b(kW * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kW, kH);
}
BENCHMARK(BM_Memcpy800x480);

void BM_ColourKeyBlit800x480(benchmark::State& state) {
  const Surface src = Keyed(kW, kH);
  Surface dst(kW, kH, 0xFFFFFFFFu);
  for (auto _ : state) {
    // The target is not refilled between passes; source and key stay the same, so each pass
    // repeats the same work.
    dw::platform::ColourKeyBlit(dst, dst.Bounds(), src, src.Bounds(), dw::platform::kKeyRgb,
                                dw::platform::StretchMode::Nearest);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kW, kH);
}
BENCHMARK(BM_ColourKeyBlit800x480);

void BM_Stretch400x240To800x480(benchmark::State& state) {
  // Benchmark arguments are integers, so the mode travels as one and is cast back here.
  const auto mode = static_cast<dw::platform::StretchMode>(state.range(0));
  const Surface src = Keyed(kW / 2, kH / 2);
  Surface dst(kW, kH);
  for (auto _ : state) {
    dw::platform::Stretch(dst, dst.Bounds(), src, src.Bounds(), mode);
    benchmark::ClobberMemory();
  }
  state.SetLabel(mode == dw::platform::StretchMode::Smooth ? "smooth" : "nearest");
  SetBytes(state, kW, kH);
}
BENCHMARK(BM_Stretch400x240To800x480)
    ->Arg(static_cast<int>(dw::platform::StretchMode::Nearest))
    ->Arg(static_cast<int>(dw::platform::StretchMode::Smooth));

void BM_ColourKeyStretchSmooth400x240To800x480(benchmark::State& state) {
  const Surface src = Keyed(kW / 2, kH / 2);
  Surface dst(kW, kH, 0xFFFFFFFFu);
  for (auto _ : state) {
    // Key test and smooth scaling in one call, to compare with the unscaled key blit and the
    // smooth stretch without a key.
    dw::platform::ColourKeyBlit(dst, dst.Bounds(), src, src.Bounds(), dw::platform::kKeyRgb,
                                dw::platform::StretchMode::Smooth);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kW, kH);
}
BENCHMARK(BM_ColourKeyStretchSmooth400x240To800x480);

void BM_AlphaBlend800x480(benchmark::State& state) {
  Surface src(kW, kH);
  // Alpha climbs from 0 to 255 and restarts every 256 columns, so the blend meets clear, partial
  // and opaque pixels; x = 128 gives 0x80FFCC00 before premultiplying.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) src.SetPixel(x, y, dw::platform::Premultiply(((x & 0xFF) << 24) | 0x00FFCC00u));
  Surface dst(kW, kH, 0xFF204060u);
  for (auto _ : state) {
    // The constant alpha of 200 applies on top of each pixel's own. Each pass blends onto the
    // result of the last.
    dw::platform::BlendPremultiplied(dst, dst.Bounds(), src, src.Bounds(), 200, dw::platform::StretchMode::Nearest);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kW, kH);
}
BENCHMARK(BM_AlphaBlend800x480);

void BM_Text40Characters(benchmark::State& state) {
  dw::platform::FontSpec spec;
  spec.name = "DejaVu Sans";
  spec.size = 12;
  // Opened once outside the loop, so loading the font is not timed.
  const auto font = dw::platform::Font::Open(
      spec, dw::platform::FontOptions{state.range(0) != 0, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  if (!font) {
    state.SkipWithError("DejaVu Sans is not installed");
    return;
  }
  Surface dst(kW, 40, 0xFFFF00FFu);
  const std::string line = "The quick brown fox jumps over a lazy do";  // 40 characters
  for (auto _ : state) {
    // No byte rate is set here: the figure is time per 40-character line, drawn over the previous
    // pass's text.
    dw::platform::DrawText(dst, *font, line, dst.Bounds(), 0xFF000000u, dw::platform::Alignment::Left, false);
    benchmark::ClobberMemory();
  }
  state.SetLabel(state.range(0) ? "antialiased" : "plain");
}
BENCHMARK(BM_Text40Characters)->Arg(1)->Arg(0);

}  // namespace
