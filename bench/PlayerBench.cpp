// The player adapter's most polled members (the screen refresh reads them
// on every tick), each set against a yardstick measured in the same run:
//  - GetTrackPosition reads mpv every call: against one bare
//    mpv_get_property of "time-pos" (counter "ratio").
//  - GetPlaylistPos and Status answer from the adapter's own state, which
//    its commands and mpv's events keep. "Cached": the answer alone, against
//    the least a held answer costs (a copy of a held value of the same type,
//    read through a pointer the compiler cannot follow); "cold": the answer
//    right after the adapter changed it through mpv (a pause or play, a move
//    to the next song) and the loop drained what mpv said, against the same
//    change made and drained on a bare mpv handle and the answer held
//    (counter "ratio" in both): an answer that reached mpv again would add a
//    round trip to mpv's thread. bare_read_ns is the bare read of "time-pos"
//    for scale.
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

// A bare handle set up as the adapter's is, holding the first file paused:
// the yardstick of the cold answers does on it what the adapter does.
class BareMpv {
 public:
  explicit BareMpv(const std::string& file) {
    handle_ = dw::OpenMpvHandle(&mpv_);
    if (!handle_) return;
    Load(file);
    for (int i = 0; i < 500 && Duration() <= 0; ++i) {
      Drain();
      usleep(10000);
    }
    SetPause(true);
  }
  ~BareMpv() {
    if (handle_) mpv_->terminate_destroy(handle_);
  }
  bool Ready() const { return handle_ != nullptr; }
  void SetPause(bool on) {
    int flag = on ? 1 : 0;
    mpv_->set_property(handle_, "pause", MPV_FORMAT_FLAG, &flag);
  }
  void Load(const std::string& file) {
    const char* args[] = {"loadfile", file.c_str(), "replace", nullptr};
    mpv_->command(handle_, args);
  }
  // What mpv has said, taken as the adapter's loop takes it.
  void Drain() {
    for (int i = 0; i < 256; ++i)
      if (mpv_->wait_event(handle_, 0)->event_id == MPV_EVENT_NONE) return;
  }

 private:
  double Duration() {
    double d = 0;
    mpv_->get_property(handle_, "duration", MPV_FORMAT_DOUBLE, &d);
    return d;
  }
  const dw::platform::MpvLibrary* mpv_ = nullptr;
  mpv_handle* handle_ = nullptr;
};

using Clock = std::chrono::steady_clock;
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
// after step, against the same on a bare handle; the two take turns.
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
        bare.Drain();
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
        bare.Drain();
        benchmark::DoNotOptimize(Held(index));
      });
}

}  // namespace

BENCHMARK(BM_GetTrackPosition);
BENCHMARK(BM_GetPlaylistPos_Cached);
BENCHMARK(BM_Status_Cached);
BENCHMARK(BM_GetPlaylistPos_Cold);
BENCHMARK(BM_Status_Cold);
