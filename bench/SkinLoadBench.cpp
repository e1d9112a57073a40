// Loading one screen: LoadSkin of an 800 x 480 skin with four PNG layers and
// about 150 item lines (buttons, labels, sliders, zones, options, a define
// and an include), in the picture-wrapper mode that PNG skins need.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/loop/EventLoop.h"
#include "platform/loop/FakeClock.h"
#include "platform/display/FakeDisplayModes.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/pictures/PngWriter.h"
#include "platform/Runtime.h"
#include "platform/pixels/Surface.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "skin/SkinLoader.h"
#include "support/HeadlessBench.h"

namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the text is on disk before anything
// loads it. Binary mode keeps the \r\n line ends exactly as given.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// An 800 x 480 picture with a gradient and a pattern, so it compresses like
// a drawn skin picture rather than a flat fill.
void WritePicture(const fs::path& p, uint32_t tint) {
  dw::platform::Surface s(800, 480);
  // The low byte changes every 8 pixels in both directions: at x=80, y=24 it is 10 ^ 3 = 9. The
  // tint is OR-ed over it, so each layer gets its own colour with the same pattern.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 800; ++x)
      s.SetPixel(x, y, 0xFF000000u | tint | static_cast<uint32_t>(((x / 8) ^ (y / 8)) & 0xFF));
  dw::platform::WritePng(s, p.string());
}

std::string ItemLines() {
  std::string body = "# The screen under test\r\n/EFFECT=3\r\n/TRANSTIME=0.4\r\n/DEFINE fg 230,234,240\r\n"
                     "INC common.inc\r\nY,\"track.png\"\r\n";
  // Ten buttons to a row, six rows. Button 59 lands at x = 10 + 9 * 78 = 712, y = 60 + 5 * 60 =
  // 360, so with its 70 x 50 size it still fits on the 800 x 480 screen.
  for (int i = 0; i < 60; ++i) {
    const int x = 10 + (i % 10) * 78, y = 60 + (i / 10) * 60;
    body += "B_" + std::to_string(i) + "," + std::to_string(x) + "," + std::to_string(y) + ",70,50,\"load;s" +
            std::to_string(i) + ".skin\",\"@hold\"\r\n";
  }
  // Four columns 190 apart for labels 180 wide; labels in one column are 40 pixels apart and 20
  // high, so no label covers another.
  for (int i = 0; i < 40; ++i)
    body += "L_" + std::to_string(i) + "," + std::to_string(10 + (i % 4) * 190) + "," + std::to_string(10 + i * 10) +
            ",180,20,#FG#,14,\"Arial:B\",\"=$note$, more\",\"left\"\r\n";
  for (int i = 0; i < 10; ++i)
    body += "S" + std::to_string(i) + ",20," + std::to_string(420 + i) + ",700,20,20," + std::to_string(420 + i) +
            ",700,20,h,1,\"knob.png\",24,\"volume\",\"\"\r\n";
  // Twenty zones of 40 pixels side by side fill the top strip, 0 to 800, without a gap.
  for (int i = 0; i < 20; ++i) body += "NG," + std::to_string(i * 40) + ",0,40,40\r\n";
  body += "A,100,100,600,300,0,0,0\r\n";
  return body;
}

class SkinFolder : public dw::bench::ScratchFolder {
 public:
  SkinFolder() : ScratchFolder("dwbench-skinload") {
    const fs::path& dir = Dir();
    WritePicture(dir / "base.png", 0x200000);
    WritePicture(dir / "off.png", 0x002000);
    WritePicture(dir / "on.png", 0x000020);
    WritePicture(dir / "down.png", 0x202000);
    WriteFile(dir / "general.ini", "originalwidth=800\r\noriginalheight=480\r\nshowwidth=800\r\nshowheight=480\r\n");
    // Both skins start with the same header and picture list, so the four PNG files must exist
    // under these names.
    const std::string head = "DASHWRIGHT SKIN\r\nSKINNAME=Bench\r\nbase.png,off.png,on.png,down.png\r\n";
    WriteFile(dir / "menu.skin", head + "B,0,0,10,10,\"exit\"\r\n");
    WriteFile(dir / "common.inc", "# shared lines\r\nNG,0,440,800,40\r\nB_HOME,0,0,60,40,\"menu\"\r\n");
    WriteFile(dir / "screen.skin", head + ItemLines());
  }
};

void BM_LoadSkin(benchmark::State& state) {
  // The benchmark library may call this function several times to settle the iteration count;
  // being static, the folder and its PNGs are made once.
  static SkinFolder folder;
  auto owned = dw::bench::StartHeadlessApp();
  dw::platform::Runtime& runtime = *owned;
  dw::App& a = dw::app();
  a.shell.enableclipping = true;
  a.shell.skinpath = folder.Path();
  a.screen.Screens = {dw::NewScreen()};
  if (!dw::LoadSkin(folder.Path(), "menu.skin", *a.screen.Screens[0], true)) state.SkipWithError("menu.skin");

  for (auto _ : state) {
    dw::ScreenHandle screen = dw::NewScreen();
    const bool ok = dw::LoadSkin(folder.Path(), "screen.skin", *screen, false);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("screen.skin");
    // Unloading the screen and handling the events still waiting on the loop are kept out of the
    // measured time, and out of the next load.
    state.PauseTiming();
    dw::UnloadScreen(screen);
    runtime.Loop().DoEvents();
    state.ResumeTiming();
  }
  dw::ResetApp();
}
BENCHMARK(BM_LoadSkin)->Unit(benchmark::kMillisecond);

}  // namespace
