// The player adapter's most polled members (the screen refresh reads them
// on every tick), each set against a yardstick measured in the same run:
//  - GetTrackPosition reads mpv every call: against one bare
//    mpv_get_property of "time-pos" (counter "ratio").
//  - GetPlaylistPos and Status never ask mpv: the adapter keeps both in its
//    own state, which it changes as it tells mpv (a pause, a file loaded)
//    and which mpv's events correct. "Cached": the answer alone, against
//    the least a held answer costs (a copy of a held value of the same type,
//    read through a pointer the compiler cannot follow). "Cold": the answer
//    right after a change, so what keeping the state costs: the adapter's
//    change through mpv (a pause or play, a move to the next song), the
//    loop's turn that drains what mpv said and the answer, against a bare
//    handle told the same with the same calls (synchronous or not, as the
//    adapter makes them) and drained by an event loop of its own in the
//    same way (only when mpv's wake-up says something is queued), the
//    answer held. Counter "ratio" in both; bare_read_ns is the bare read of
//    "time-pos" for scale.
//    Until 18 December the cold yardstick asked mpv_wait_event after every
//    change, which costs tens of microseconds on a busy machine with nothing
//    queued, and waited for loadfile's reply (mpv_command), where the
//    adapter's loop drains only once woken and queues the file without
//    waiting: the adapter then seemed 0.46 (song) and 0.19 (pause) of mpv's
//    own cost, with the yardstick doing work the adapter never does. Told
//    alike, a pause costs what mpv's own does (0.82 to 1.19, load 37 to 51)
//    and a move to the next song 1.28 to 1.44: the adapter also builds the
//    load as a map with its options and watches the file's duration, so a
//    new file brings its loop one event more to drain.
#include <benchmark/benchmark.h>
#include <mpv/client.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/loop/EventLoop.h"
#include "platform/system/MpvLibrary.h"
#include "platform/loop/SystemClock.h"
#include "playback/player/MpvHandle.h"
#include "playback/player/MpvPlayer.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/TakeTurns.h"

namespace {

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// Ten seconds of 8 kHz mono silence.
std::string Wav() {
  const uint32_t data = 8000 * 2 * 10;
  std::string b = "RIFF";
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&b](uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
  };
  u32(36 + data);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  b += "data";
  u32(data);
  b.append(data, '\0');
  return b;
}

// A started adapter paused inside the first of two files, in a scratch
// Legacy-mode folder.
class PausedPlayer {
 public:
  PausedPlayer() {
    folder_ = std::filesystem::temp_directory_path() / ("dwbench-player-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    WriteFile(folder_ / "dw.ini", "");
    WriteFile(folder_ / "mpv.conf", "ao=null\n");
    WriteFile(folder_ / "a.wav", Wav());
    WriteFile(folder_ / "b.wav", Wav());
    dw::ResetApp();
    dw::InitFileManager(folder_.string(), folder_.string());
    player_ = std::make_unique<dw::MpvPlayer>(loop_);
    bool hide = true;
    player_->start(hide);
    player_->AddItem(File(0));
    player_->AddItem(File(1));
    int32_t index = 0;
    player_->PlayItem(index);
    loop_.RunUntil([this] { return player_->GetTrackLength() > 0; }, std::chrono::seconds(5));
    player_->Pause();
    player_->SetTrackPosition(2000);
    loop_.RunFor(std::chrono::milliseconds(300));
    // Playing again lets go of the sought position: positions come from mpv.
    player_->Play();
    player_->Pause();
    loop_.RunFor(std::chrono::milliseconds(100));
  }
  ~PausedPlayer() {
    player_.reset();
    dw::ResetApp();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  dw::MpvPlayer& Player() { return *player_; }
  dw::platform::EventLoop& Loop() { return loop_; }
  std::string File(int index) const { return (folder_ / (index == 0 ? "a.wav" : "b.wav")).string(); }

 private:
  std::filesystem::path folder_;
  dw::platform::SystemClock clock_;
  dw::platform::EventLoop loop_{clock_};
  std::unique_ptr<dw::MpvPlayer> player_;
};

// A bare handle set up and watched as the adapter's is, holding the first
// file paused: the yardstick of the cold answers tells it what the adapter
// tells mpv, with the same calls, and its loop drains it the same way.
class BareMpv {
 public:
  explicit BareMpv(const std::string& file) {
    if (!dw::OpenWatchedMpv(loop_, [this] { Drain(); }, mpv_)) return;
    Load(file);
    for (int i = 0; i < 500 && Duration() <= 0; ++i) loop_.RunFor(std::chrono::milliseconds(10));
    SetPause(true);
    loop_.RunFor(std::chrono::milliseconds(100));
  }
  ~BareMpv() { dw::CloseWatchedMpv(loop_, mpv_); }
  bool Ready() const { return mpv_.handle != nullptr; }
  // The adapter's rule: at once while no file opens, without waiting while
  // one does.
  void SetPause(bool on) {
    int flag = on ? 1 : 0;
    if (opening_) mpv_.mpv->set_property_async(mpv_.handle, 0, "pause", MPV_FORMAT_FLAG, &flag);
    else mpv_.mpv->set_property(mpv_.handle, "pause", MPV_FORMAT_FLAG, &flag);
  }
  // Queued without waiting for mpv's reply, as the adapter loads a file.
  void Load(const std::string& file) {
    const char* args[] = {"loadfile", file.c_str(), "replace", nullptr};
    if (mpv_.mpv->command_async(mpv_.handle, 0, args) >= 0) opening_ = true;
  }
  // One turn of the loop: mpv's events are drained only when it woke it.
  void Turn() { loop_.DoEvents(); }
  void Settle(std::chrono::milliseconds d) { loop_.RunFor(d); }

 private:
  void Drain() {
    dw::ClearWake(mpv_.wakeFd);
    for (int i = 0; i < 256; ++i) {
      const mpv_event* e = mpv_.mpv->wait_event(mpv_.handle, 0);
      if (e->event_id == MPV_EVENT_NONE) return;
      if (e->event_id == MPV_EVENT_START_FILE || e->event_id == MPV_EVENT_END_FILE) opening_ = false;
    }
    dw::WakeLoop(reinterpret_cast<void*>(static_cast<intptr_t>(mpv_.wakeFd)));  // more are waiting
  }
  double Duration() {
    double d = 0;
    mpv_.mpv->get_property(mpv_.handle, "duration", MPV_FORMAT_DOUBLE, &d);
    return d;
  }
  dw::platform::SystemClock clock_;
  dw::platform::EventLoop loop_{clock_};
  dw::WatchedMpv mpv_;
  bool opening_ = false;
};

using Clock = std::chrono::steady_clock;
constexpr auto kSettle = std::chrono::milliseconds(5);
double Ns(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::nano>(b - a).count(); }

// Nanoseconds per call of fn over n calls.
double NsPerCall(const std::function<void()>& fn, int n) {
  const auto start = Clock::now();
  for (int i = 0; i < n; ++i) fn();
  return Ns(start, Clock::now()) / n;
}

double BareReadNs(dw::MpvPlayer& p) {
  double seconds = 0;
  return NsPerCall(
      [&] {
        dw::platform::Mpv()->get_property(p.Handle(), "time-pos", MPV_FORMAT_DOUBLE, &seconds);
        benchmark::DoNotOptimize(seconds);
      },
      20000);
}

// The adapter's call against a bare read of mpv's position.
void RunAgainstBareRead(benchmark::State& state, const std::function<void(dw::MpvPlayer&)>& call) {
  PausedPlayer paused;
  dw::MpvPlayer& p = paused.Player();
  if (!p.Handle()) {
    state.SkipWithError("mpv did not start");
    return;
  }
  const double bare = BareReadNs(p);
  const auto start = Clock::now();
  for (auto _ : state) call(p);
  const double ns = Ns(start, Clock::now()) / static_cast<double>(state.iterations());
  state.counters["bare_ns"] = bare;
  state.counters["ratio"] = ns / bare;
}

// What a held answer costs at least: a copy of the value, read through a
// pointer the compiler cannot follow.
template <class T>
T Held(const T& value) {
  const T* at = &value;
  benchmark::DoNotOptimize(at);
  return *at;
}

// The adapter's answer from its state, against the held answer, in turns
// of 1,000 calls each.
template <class Answer, class Held>
void RunCached(benchmark::State& state, Answer answer, Held held) {
  PausedPlayer paused;
  dw::MpvPlayer& p = paused.Player();
  if (!p.Handle()) {
    state.SkipWithError("mpv did not start");
    return;
  }
  double ours = 0, yardstick = 0;
  dw::bench::TakeTurns turns;
  for (auto _ : state) {
    turns.Run(
        [&] {
          const auto t0 = Clock::now();
          for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(answer(p));
          ours += Ns(t0, Clock::now());
        },
        [&] {
          const auto t0 = Clock::now();
          for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(held());
          yardstick += Ns(t0, Clock::now());
        });
  }
  const double n = 1000.0 * static_cast<double>(state.iterations());
  state.counters["ns"] = ours / n;
  state.counters["held_ns"] = yardstick / n;
  state.counters["bare_read_ns"] = BareReadNs(p);
  state.counters["ratio"] = ours / yardstick;
}

// The adapter's change through mpv, the loop's drain and its answer, step
// after step, against the same on a bare handle; the two take turns. Each
// change finds both settled, as a press would (untimed, both loops run a
// while): changes back to back, thousands a second, pile loads up in mpv
// until the adapter, told of files that ended unplayed, stops, and then a
// move to the next song never reaches mpv.
void RunCold(benchmark::State& state, const std::function<void(PausedPlayer&, int)>& ours,
             const std::function<void(BareMpv&, PausedPlayer&, int)>& yardstick) {
  PausedPlayer paused;
  if (!paused.Player().Handle()) {
    state.SkipWithError("mpv did not start");
    return;
  }
  BareMpv bare(paused.File(0));
  if (!bare.Ready()) {
    state.SkipWithError("the bare mpv handle did not open");
    return;
  }
  double oursNs = 0, yardstickNs = 0;
  int step = 0;
  dw::bench::TakeTurns turns;
  for (auto _ : state) {
    turns.Run(
        [&] {
          const auto t0 = Clock::now();
          ours(paused, step);
          oursNs += Ns(t0, Clock::now());
        },
        [&] {
          const auto t0 = Clock::now();
          yardstick(bare, paused, step);
          yardstickNs += Ns(t0, Clock::now());
        });
    ++step;
    state.PauseTiming();
    paused.Loop().RunFor(kSettle);
    bare.Settle(kSettle);
    state.ResumeTiming();
  }
  if (paused.Player().Status() == "STOPPED") {
    state.SkipWithError("the player stopped: the changes no longer reached mpv");
    return;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ns"] = oursNs / n;
  state.counters["bare_ns"] = yardstickNs / n;
  state.counters["ratio"] = oursNs / yardstickNs;
}

void BM_GetTrackPosition(benchmark::State& s) {
  RunAgainstBareRead(s, [](dw::MpvPlayer& p) { benchmark::DoNotOptimize(p.GetTrackPosition()); });
}

void BM_GetPlaylistPos_Cached(benchmark::State& s) {
  const int32_t held = 0;
  RunCached(s, [](dw::MpvPlayer& p) { return p.GetPlaylistPos(); }, [&] { return Held(held); });
}
void BM_Status_Cached(benchmark::State& s) {
  const std::string held = "PAUSED";
  RunCached(s, [](dw::MpvPlayer& p) { return p.Status(); }, [&] { return Held(held); });
}

// Play and pause in turn (the pause flag set on mpv), then the answer.
void BM_Status_Cold(benchmark::State& s) {
  RunCold(
      s,
      [](PausedPlayer& paused, int step) {
        dw::MpvPlayer& p = paused.Player();
        if (step % 2 == 0) p.Play();
        else p.Pause();
        paused.Loop().DoEvents();
        benchmark::DoNotOptimize(p.Status());
      },
      [](BareMpv& bare, PausedPlayer&, int step) {
        static const std::string kAnswers[] = {"PLAYING", "PAUSED"};
        bare.SetPause(step % 2 != 0);
        bare.Turn();
        benchmark::DoNotOptimize(Held(kAnswers[step % 2]));
      });
}

// The next song and back in turn (a file loaded by mpv), then the answer.
void BM_GetPlaylistPos_Cold(benchmark::State& s) {
  RunCold(
      s,
      [](PausedPlayer& paused, int step) {
        dw::MpvPlayer& p = paused.Player();
        if (step % 2 == 0) p.NextTrack();
        else p.PrevTrack();
        paused.Loop().DoEvents();
        benchmark::DoNotOptimize(p.GetPlaylistPos());
      },
      [](BareMpv& bare, PausedPlayer& paused, int step) {
        const int32_t index = step % 2 == 0 ? 1 : 0;
        bare.SetPause(false);
        bare.Load(paused.File(index));
        bare.Turn();
        benchmark::DoNotOptimize(Held(index));
      });
}

}  // namespace

BENCHMARK(BM_GetTrackPosition);
BENCHMARK(BM_GetPlaylistPos_Cached);
BENCHMARK(BM_Status_Cached);
// Each step waits a settling while untimed: a fixed count keeps the run short.
BENCHMARK(BM_GetPlaylistPos_Cold)->Iterations(400);
BENCHMARK(BM_Status_Cold)->Iterations(400);
