// The screen cache: loading many distinct screens under a screen limit, with
// the event loop unwound between loads. Reports the drawing memory held per
// loaded screen against five full-size 32-bit pictures (5 x W x H x 4).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/pixels/DrawingMemory.h"
#include "platform/loop/FakeClock.h"
#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/pictures/PngWriter.h"
#include "platform/Runtime.h"
#include "platform/pixels/Surface.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "skin/ScreenList.h"
#include "skin/SkinLoader.h"
#include "support/HeadlessBench.h"

namespace {

namespace fs = std::filesystem;

// Ten small skins and a menu are written to a scratch folder, and the benchmark loads the ten in
// rotation through PlaceScreen with the screen limit at 3. Each load is stamped with the fake
// clock, which then moves on before the loop runs. The drawing memory is read after the last load,
// while the screens are still held.
class SkinFolder : public dw::bench::ScratchFolder {
 public:
  SkinFolder() : ScratchFolder("dwbench-cache") {
    const fs::path& dir = Dir();
    dw::platform::Surface s(800, 480, 0xFF203040u);
    for (const char* name : {"base.png", "off.png", "on.png", "down.png"}) dw::platform::WritePng(s, (dir / name).string());
    // Both sizes match the 800 x 480 pictures and the divisor of of_5_full_pictures; change them
    // together.
    std::ofstream(dir / "general.ini") << "originalwidth=800\r\noriginalheight=480\r\nshowwidth=800\r\nshowheight=480\r\n";
    const std::string head = "DASHWRIGHT SKIN\r\nSKINNAME=Bench\r\nbase.png,off.png,on.png,down.png\r\n";
    for (int i = 0; i < 10; ++i)
      std::ofstream(dir / ("s" + std::to_string(i) + ".skin")) << head << "B,0,0,10,10,\"exit\"\r\n";
    std::ofstream(dir / "menu.skin") << head;
  }
};

void BM_LoadPastTheScreenLimit(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count; the files are written once.
  static SkinFolder folder;
  auto owned = dw::bench::StartHeadlessApp();
  dw::platform::Runtime& runtime = *owned;
  dw::App& a = dw::app();
  a.shell.fastmode = static_cast<int16_t>(state.range(0));
  a.shell.skinpath = folder.Path();
  a.shell.screenlimit = 3;
  a.screen.Screens = {dw::NewScreen()};
  if (!dw::LoadSkin(folder.Path(), "menu.skin", *a.screen.Screens[0], true)) state.SkipWithError("menu.skin");
  a.screen.CurScreen = "menu.skin";
  int n = 0;
  for (auto _ : state) {
    // The names repeat after ten loads: n = 12 gives s2.skin.
    const std::string name = "s" + std::to_string(n++ % 10) + ".skin";
    int slot = dw::PlaceScreen(name, {}, [&](dw::SkinForm& s) { return dw::LoadSkin(folder.Path(), name, s, true); });
    if (slot < 0) state.SkipWithError("load");
    a.screen.Screens[static_cast<size_t>(slot)]->ShowTime = runtime.GetClock().Now();
    // One second per load keeps the ShowTime stamps distinct and rising. The cast needs the
    // runtime to have been built on a FakeClock.
    static_cast<dw::platform::FakeClock&>(runtime.GetClock()).Advance(std::chrono::seconds(1));
    runtime.Loop().DoEvents();
  }
  const double perScreen = static_cast<double>(dw::platform::DrawingMemoryInUse()) / a.screen.Screens.size();
  state.counters["screens"] = static_cast<double>(a.screen.Screens.size());
  state.counters["bytes_per_screen"] = perScreen;
  // The divisor is 7,680,000 bytes, so 1.0 means five full pictures per screen.
  state.counters["of_5_full_pictures"] = perScreen / (5.0 * 800 * 480 * 4);
  // The screens are released here while the runtime still exists; owned goes at the end of the
  // function.
  a.screen.Screens.clear();
  dw::ResetApp();
}
BENCHMARK(BM_LoadPastTheScreenLimit)->Arg(-1)->Unit(benchmark::kMillisecond);

}  // namespace
