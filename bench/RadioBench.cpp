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
#include <memory>
#include <string>

#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "playback/player/MpvPlayer.h"
#include "radio/Radio.h"
#include "shell/App.h"
#include "support/ShippedRadioScreen.h"
#include "support/TakeTurns.h"

namespace {

constexpr int kTicksPerTurn = 50;
constexpr auto kTick = std::chrono::milliseconds(100);

double RadioBenchThreadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The shipped radio screen shown over the menu with the program's player
// started, one preset on 101.1 MHz (a station of the tuner's own that sends
// its name, text and type).
class RadioScreenTicks {
 public:
  RadioScreenTicks() : radio_({.presets = " 10110 \r\n10110,Charlie,&HD303\r\n"}) {
    player_ = std::make_shared<dw::MpvPlayer>(radio_.Runtime().Loop());
    bool hide = true;
    player_->start(hide);
    dw::app().player.Player = player_;
    radio_.Show();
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
    for (int i = 0; i < n; ++i) radio_.Runtime().Loop().RunFor(kTick);
    return RadioBenchThreadSeconds() - t0;
  }
  std::string Fault() const { return radio_.Fault(); }
  void WriteFrameWhenAsked() { radio_.WriteFrameWhenAsked(); }

 private:
  dw::bench::ShippedRadioScreen radio_;
  std::shared_ptr<dw::MpvPlayer> player_;
};

void BM_RadioScreenTick(benchmark::State& state) {
  RadioScreenTicks radio;
  if (const std::string fault = radio.Fault(); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  dw::bench::TakeTurns turns;
  double on = 0, off = 0;
  std::string name;
  bool framed = false;
  for (auto _ : state) {
    turns.Run(
        [&] {
          radio.RadioOn();
          radio.Ticks(5);  // the station's name comes in before the count starts
          on += radio.Ticks(kTicksPerTurn);
          name = dw::app().radio.RDSName;
          if (!framed) radio.WriteFrameWhenAsked();
          framed = true;
          radio.RadioOff();
        },
        [&] {
          radio.Ticks(5);  // the same settling: the screen redrawn once the radio's labels empty
          off += radio.Ticks(kTicksPerTurn);
        });
  }
  if (const std::string fault = radio.Fault(); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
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
