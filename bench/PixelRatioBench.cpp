// The pixel paths next to a baseline measured in the same run, each printed
// as a counter named "x_<baseline>" (how many times the baseline's time):
//   colour-key blit (vs a memcpy of the whole block and vs a memcpy per row),
//   source-over of the shipped skin's pictures, nearest and bilinear
//   enlargement, each vs a memcpy of the same destination bytes;
//   a picture's fill vs a plain fill loop over the same pixels;
//   a scroll tick of a list area plus its present vs one full recompose;
//   the area a press of a main-menu tile recomposes vs the tile's own area;
//   the drawing memory of a shown main menu vs five 800 x 480 layers.
// Each iteration times the path and its baseline back to back, so a busy
// machine slows both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "draw/GdiWrapper.h"
#include "platform/pixels/Blend.h"
#include "platform/pixels/Blit.h"
#include "platform/forms/Compositor.h"
#include "platform/pixels/DrawingMemory.h"
#include "platform/forms/Form.h"
#include "platform/pictures/Picture.h"
#include "platform/pixels/PixelLoops.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"
#include "skin/SkinLoader.h"
#include "support/HeadlessBench.h"

namespace {

using namespace dw;
using platform::Rect;
using platform::Surface;

constexpr int kW = 800, kH = 480;

// Runs path and baseline alternately; the benchmark's own time is the path's.
template <class Path, class Base>
void Ratio(benchmark::State& state, const char* counter, Path&& path, Base&& base) {
  double pathNs = 0, baseNs = 0;
  for (auto _ : state) {
    const double p = bench::NsOnce(path);
    state.PauseTiming();
    baseNs += bench::NsOnce(base);
    state.ResumeTiming();
    pathNs += p;
  }
  state.counters[counter] = baseNs > 0 ? pathNs / baseNs : 0;
}

// A memcpy of the destination's bytes, the baseline of the pixel paths.
struct Memcpy {
  std::vector<uint32_t> a = std::vector<uint32_t>(static_cast<size_t>(kW) * kH, 1);
  std::vector<uint32_t> b = std::vector<uint32_t>(static_cast<size_t>(kW) * kH);
  void operator()() { std::memcpy(b.data(), a.data(), a.size() * 4); }
};

Surface Keyed(int w, int h) {
  Surface s(w, h, 0xFF336699u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x / 16 + y / 16) % 4 == 0) s.SetPixel(x, y, 0xFFFF00FFu);
  return s;
}

std::filesystem::path ShippedSkin() { return std::filesystem::path(DW_SOURCE_DIR_FOR_BENCH) / "skins" / "default"; }

// The colour-key blit against two memcpy yardsticks of the same bytes:
// "x_memcpy", one memcpy of the whole 1.5 MB block (the goal's yardstick),
// and "x_row_memcpy", one memcpy per row of the same rows, as the plain copy
// of a surface's rectangle goes and as the blit itself walks them. The
// second shows whether the block's single call gains from its size (the
// processor's string move writes whole lines without reading them first; a
// store loop reads each destination line before writing it).
void BM_ColourKeyBlitVsMemcpy(benchmark::State& state) {
  const Surface src = Keyed(kW, kH);
  Surface dst(kW, kH, 0xFFFFFFFFu);
  Memcpy block;
  Memcpy rows;
  const auto rowByRow = [&rows] {
    for (int y = 0; y < kH; ++y)
      std::memcpy(rows.b.data() + static_cast<size_t>(y) * kW, rows.a.data() + static_cast<size_t>(y) * kW, kW * 4);
  };
  const auto blit = [&] {
    platform::ColourKeyBlit(dst, dst.Bounds(), src, src.Bounds(), platform::kKeyRgb, platform::StretchMode::Nearest);
  };
  double blitNs = 0, blockNs = 0, rowsNs = 0;
  for (auto _ : state) {
    const double b = bench::NsOnce(blit);
    state.PauseTiming();
    blockNs += bench::NsOnce(block);
    rowsNs += bench::NsOnce(rowByRow);
    state.ResumeTiming();
    blitNs += b;
  }
  state.counters["x_memcpy"] = blockNs > 0 ? blitNs / blockNs : 0;
  state.counters["x_row_memcpy"] = rowsNs > 0 ? blitNs / rowsNs : 0;
}
BENCHMARK(BM_ColourKeyBlitVsMemcpy);

// The shipped main menu's four pictures, each over an opaque 800 x 480 layer.
void BM_SourceOverOfShippedPicturesVsMemcpy(benchmark::State& state) {
  std::vector<Surface> pictures;
  for (const char* name : {"menu_base.png", "menu_off.png", "menu_on.png", "menu_down.png"}) {
    platform::PictureLoad load = platform::LoadPicture((ShippedSkin() / name).string(), platform::PictureMode::Alpha);
    if (!load.Ok()) {
      state.SkipWithError("the shipped skin's pictures did not load");
      return;
    }
    pictures.push_back(std::move(load.picture));
  }
  Surface dst(kW, kH, 0xFF202020u);
  Memcpy base;
  size_t next = 0;
  Ratio(state, "x_memcpy",
        [&] {
          const Surface& p = pictures[next++ % pictures.size()];
          platform::BlendPremultiplied(dst, p.Bounds(), p, p.Bounds());
        },
        base);
}
BENCHMARK(BM_SourceOverOfShippedPicturesVsMemcpy);

void BM_ScaleVsMemcpy(benchmark::State& state) {
  const auto mode = static_cast<platform::StretchMode>(state.range(0));
  const Surface src = Keyed(kW / 2, kH / 2);
  Surface dst(kW, kH);
  Memcpy base;
  Ratio(state, "x_memcpy", [&] { platform::Stretch(dst, dst.Bounds(), src, src.Bounds(), mode); }, base);
  state.SetLabel(mode == platform::StretchMode::Smooth ? "bilinear 400x240 to 800x480" : "nearest 400x240 to 800x480");
}
BENCHMARK(BM_ScaleVsMemcpy)
    ->Arg(static_cast<int>(platform::StretchMode::Nearest))
    ->Arg(static_cast<int>(platform::StretchMode::Smooth));

// A picture's fill, which writes one block of pixels and copies it over the
// rest, against a plain fill loop over the same pixels ("x_fill_loop"),
// which it replaced: under 1 the picture's fill is the faster.
void BM_FillVsFillLoop(benchmark::State& state) {
  Surface picture(kW, kH);
  std::vector<uint32_t> plain(static_cast<size_t>(kW) * kH);
  uint32_t colour = 0xFF000000u;
  Ratio(
      state, "x_fill_loop",
      [&] {
        picture.Fill(++colour);
        benchmark::ClobberMemory();
      },
      [&] {
        std::fill_n(plain.data(), plain.size(), ++colour);
        benchmark::ClobberMemory();
      });
  state.SetLabel("800x480");
}
BENCHMARK(BM_FillVsFillLoop);

// An 800 x 480 form with a list area of 180 x 300 whose rows move each tick.
void BM_ScrollTickVsFullRecompose(benchmark::State& state) {
  auto runtime = bench::HeadlessRuntime();
  platform::Form& form = runtime->GetDesktop().CreateForm("Screen");
  form.SetBounds(0, 0, kW, kH);
  form.Picture().Fill(0xFF304050u);
  form.Show();
  platform::Presenter& presenter = runtime->GetPresenter();
  presenter.PresentNow();
  const Rect list{300, 90, 180, 300};
  int offset = 0;
  Ratio(state, "x_full_recompose",
        [&] {
          ++offset;
          for (int y = list.y; y < list.Bottom(); ++y)
            std::fill_n(form.Picture().Row(y) + list.x, list.w, 0xFF000000u | static_cast<uint32_t>((y + offset) * 977));
          form.Refresh(list);
          presenter.PresentChanges();
        },
        [&] { presenter.PresentNow(); });
}
BENCHMARK(BM_ScrollTickVsFullRecompose)->Unit(benchmark::kMicrosecond);

// Loads the shipped main menu headless (fastmode -1, as the skin ships).
struct ShippedMenu {
  std::unique_ptr<platform::Runtime> runtime = bench::HeadlessRuntime();
  ScreenHandle screen;
  bool ok = false;
  ShippedMenu() {
    ResetApp();
    app().runtime = runtime.get();
    app().shell.fastmode = -1;
    app().shell.enableclipping = false;
    app().draw.GdiWrapper = std::make_shared<GdiPlusGraphics>();
    app().shell.skinpath = ShippedSkin().string() + "/";
    screen = NewScreen();
    app().screen.Screens = {screen};
    ok = LoadSkin(app().shell.skinpath, "menu.skin", *screen, true);
    app().screen.CurScreen = "menu.skin";
  }
  ~ShippedMenu() {
    UnloadScreen(screen);
    ResetApp();
  }
};

// The first tile of the main menu ("Music"): the counter is the area one
// press recomposes over the tile's own area (1 when only the tile is
// composed again), with the share of the whole frame beside it.
void BM_OneButtonPressRecomposedShare(benchmark::State& state) {
  ShippedMenu menu;
  const auto& buttons = menu.ok ? menu.screen->ButtonTable() : std::vector<ButtonItem>{};
  const auto tile = std::find_if(buttons.begin(), buttons.end(), [](const ButtonItem& b) { return b.Id == "b_music"; });
  if (tile == buttons.end()) {
    state.SkipWithError("the shipped main menu or its Music tile did not load");
    return;
  }
  SkinForm& s = *menu.screen;
  s.Window().Show();
  platform::Presenter& presenter = menu.runtime->GetPresenter();
  presenter.PresentNow();
  const float x = static_cast<float>(tile->Left + tile->Width / 2), y = static_cast<float>(tile->Top + tile->Height / 2);
  double pixels = 0;
  for (auto _ : state) {
    const uint64_t before = platform::Compositor::Stats().pixels;
    s.Form_MouseDown(1, 0, x, y);
    presenter.PresentChanges();
    pixels = static_cast<double>(platform::Compositor::Stats().pixels - before);
    state.PauseTiming();
    s.ForcedRelease();
    presenter.PresentChanges();
    state.ResumeTiming();
  }
  state.counters["x_item_area"] = pixels / (static_cast<double>(tile->Width) * tile->Height);
  state.counters["frame_share"] = pixels / (static_cast<double>(kW) * kH);
  state.SetLabel("Music tile " + std::to_string(tile->Width) + "x" + std::to_string(tile->Height));
}
BENCHMARK(BM_OneButtonPressRecomposedShare)->Unit(benchmark::kMicrosecond);

void BM_ShownScreenMemoryVsFiveLayers(benchmark::State& state) {
  const size_t before = platform::DrawingMemoryInUse();
  double ratio = 0, withDisplay = 0;
  for (auto _ : state) {
    ShippedMenu menu;
    if (!menu.ok) {
      state.SkipWithError("the shipped main menu did not load");
      return;
    }
    menu.screen->Window().Show();
    menu.runtime->GetPresenter().PresentNow();
    // The presenter's frame, the headless display's copy of it and the
    // desktop's scratch for painting controls belong to the display (one
    // each however many screens are loaded).
    const Surface& scratch = menu.runtime->GetDesktop().Scratch(0, 0);
    const size_t display = platform::SurfaceBytes(kW, kH) * 2 + platform::SurfaceBytes(scratch.Width(), scratch.Height());
    const size_t used = platform::DrawingMemoryInUse() - before;
    ratio = static_cast<double>(used - std::min(used, display)) / (5.0 * kW * kH * 4);
    withDisplay = static_cast<double>(used) / (5.0 * kW * kH * 4);
  }
  state.counters["x_five_layers"] = ratio;
  state.counters["x_five_layers_with_display_buffers"] = withDisplay;
}
BENCHMARK(BM_ShownScreenMemoryVsFiveLayers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
