// One heartbeat tick of the shipped radio screen with the simulated tuner
// on, set against the same tick of the same screen with the radio off, in
// the same run. A tick is 100 ms of the program's time on the fake clock:
// the loop fires what falls due in it, as the running program does. With the
// radio on that is the tuner's RDS groups of the tuned station (decoded as
// they come), the heartbeat's PollRDS and CheckTrafficAnnouncement with "af"
// and "ta" switched on, and the screen's labels (frequency, RDS name and
// text, programme type, preset) brought up to date; with it off, the same
// heartbeat on the same screen. The libmpv player (null output, empty list)
// is started as the program starts it: with the radio off the heartbeat
// follows the player's list, as it does in the car. Both are timed on this
// thread's CPU clock,
// taking turns, so that other work on a shared machine lands on both.
// Counter "x_radio_off" = the radio's tick / the radio-off tick (goal: 1.3
// or less).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "playback/player/MpvPlayer.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "screen/frmSkin.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "skin/SkinLoader.h"
#include "support/HeadlessBench.h"
#include "support/TakeTurns.h"
#include "values/IndicatorValues.h"
#include "values/LabelText.h"
#include "values/RadioCodes.h"
#include "values/ScreenRefresh.h"

namespace {

constexpr int kTicksPerTurn = 50;
constexpr auto kTick = std::chrono::milliseconds(100);

double RadioBenchThreadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The shipped radio screen loaded and shown, the radio installed as the
// program installs it, the simulated tuner chosen, one preset on 101.1 MHz
// (a station of the tuner's own that sends its name, text and type).
class ShippedRadioScreen {
 public:
  ShippedRadioScreen() : folder_("dw-radio-bench"), runtime_(dw::bench::StartHeadlessApp()) {
    std::ofstream(folder_.Dir() / "dw.ini", std::ios::binary) << "";
    std::ofstream(folder_.Dir() / "rcache.ini", std::ios::binary) << " 10110 \r\n10110,Charlie,&HD303\r\n";
    std::ofstream(folder_.Dir() / "mpv.conf") << "ao=null\n";
    std::filesystem::create_directories(folder_.Dir() / "appdata");
    ::setenv("XDG_CONFIG_HOME", (folder_.Dir() / "appdata").c_str(), 1);
    dw::InitFileManager(folder_.Path(), folder_.Path() + "docs");
    dw::App& a = dw::app();
    a.shell.skinpath = std::string(DW_SOURCE_DIR) + "/skins/default/";
    a.shell.radiomode = 2;
    a.shell.radiodevice = "sim";
    player_ = std::make_shared<dw::MpvPlayer>(runtime_->Loop());
    bool hide = true;
    player_->start(hide);
    a.player.Player = player_;
    dw::InstallLabelServices();
    dw::InstallIndicatorStates();
    dw::InstallRadioValues();
    dw::InstallScreenRefresh();
    dw::InstallRadio();
    dw::InitRadioTables();
    screen = dw::NewScreen();
    a.screen.Screens = {screen};
    ok = dw::LoadSkin(a.shell.skinpath, "radio_player.skin", *screen, true);
    a.screen.CurScreen = "radio_player.skin";
    if (!ok) return;
    screen->ShowForm(nullptr, true);
  }
  ~ShippedRadioScreen() {
    bool off = true;
    if (dw::app().radio.RadioPowered) dw::StopRadio(off);
    dw::UnloadScreen(screen);
    dw::app().player.Player.reset();
    dw::ResetApp();
  }

  void RadioOn() {
    bool backgroundOnly = false;
    dw::StartRadio(backgroundOnly);
    dw::app().startup.RDSAF = true;
    dw::app().startup.RDSTA = true;
  }
  void RadioOff() {
    bool off = true;
    dw::StopRadio(off);
  }
  // Ticks of the program's time; the CPU seconds they took.
  double Ticks(int n) {
    const double t0 = RadioBenchThreadSeconds();
    for (int i = 0; i < n; ++i) runtime_->Loop().RunFor(kTick);
    return RadioBenchThreadSeconds() - t0;
  }

  dw::ScreenHandle screen;
  bool ok = false;

 private:
  dw::bench::ScratchFolder folder_;
  std::unique_ptr<dw::platform::Runtime> runtime_;
  std::shared_ptr<dw::MpvPlayer> player_;
};

void BM_RadioScreenTick(benchmark::State& state) {
  ShippedRadioScreen radio;
  if (!radio.ok) {
    state.SkipWithError("the shipped radio screen did not load");
    return;
  }
  dw::bench::TakeTurns turns;
  double on = 0, off = 0;
  std::string name;
  for (auto _ : state) {
    turns.Run(
        [&] {
          radio.RadioOn();
          radio.Ticks(5);  // the station's name comes in before the count starts
          on += radio.Ticks(kTicksPerTurn);
          name = dw::app().radio.RDSName;
          radio.RadioOff();
        },
        [&] {
          radio.Ticks(5);  // the same settling: the screen redrawn once the radio's labels empty
          off += radio.Ticks(kTicksPerTurn);
        });
  }
  if (name.rfind("CHARLIE", 0) != 0) {
    state.SkipWithError(("the tuner's station name did not come in: \"" + name + "\"").c_str());
    return;
  }
  const double ticks = static_cast<double>(state.iterations()) * kTicksPerTurn;
  state.counters["radio_tick_us"] = on * 1e6 / ticks;
  state.counters["off_tick_us"] = off * 1e6 / ticks;
  state.counters["x_radio_off"] = on / off;
}
BENCHMARK(BM_RadioScreenTick)->Unit(benchmark::kMillisecond);

}  // namespace
