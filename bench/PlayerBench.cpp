// The player adapter's most polled members (the screen refresh reads them
// on every tick) next to one bare mpv_get_property of "time-pos", measured
// in the same run: counter "ratio" = adapter call / bare read.
#include <benchmark/benchmark.h>
#include <mpv/client.h>

#include "platform/system/MpvLibrary.h"
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/loop/EventLoop.h"
#include "platform/loop/SystemClock.h"
#include "playback/player/MpvPlayer.h"
#include "shell/App.h"
#include "shell/FileManager.h"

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

// A started adapter paused inside a file, in a scratch Legacy-mode folder.
class PausedPlayer {
 public:
  PausedPlayer() {
    folder_ = std::filesystem::temp_directory_path() / ("dwbench-player-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    WriteFile(folder_ / "dw.ini", "");
    WriteFile(folder_ / "mpv.conf", "ao=null\n");
    WriteFile(folder_ / "a.wav", Wav());
    dw::ResetApp();
    dw::InitFileManager(folder_.string(), folder_.string());
    player_ = std::make_unique<dw::MpvPlayer>(loop_);
    bool hide = true;
    player_->start(hide);
    player_->AddItem((folder_ / "a.wav").string());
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

 private:
  std::filesystem::path folder_;
  dw::platform::SystemClock clock_;
  dw::platform::EventLoop loop_{clock_};
  std::unique_ptr<dw::MpvPlayer> player_;
};

// Nanoseconds per call of fn over n calls.
double NsPerCall(const std::function<void()>& fn, int n) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) fn();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / n;
}

void Run(benchmark::State& state, const std::function<void(dw::MpvPlayer&)>& call) {
  PausedPlayer paused;
  dw::MpvPlayer& p = paused.Player();
  if (!p.Handle()) {
    state.SkipWithError("mpv did not start");
    return;
  }
  double seconds = 0;
  const double bare = NsPerCall(
      [&] {
        dw::platform::Mpv()->get_property(p.Handle(), "time-pos", MPV_FORMAT_DOUBLE, &seconds);
        benchmark::DoNotOptimize(seconds);
      },
      20000);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) call(p);
  const double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  state.counters["bare_ns"] = bare;
  state.counters["ratio"] = ns / bare;
}

void BM_GetPlaylistPos(benchmark::State& s) {
  Run(s, [](dw::MpvPlayer& p) { benchmark::DoNotOptimize(p.GetPlaylistPos()); });
}
void BM_Status(benchmark::State& s) {
  Run(s, [](dw::MpvPlayer& p) { benchmark::DoNotOptimize(p.Status()); });
}
void BM_GetTrackPosition(benchmark::State& s) {
  Run(s, [](dw::MpvPlayer& p) { benchmark::DoNotOptimize(p.GetTrackPosition()); });
}

}  // namespace

BENCHMARK(BM_GetPlaylistPos);
BENCHMARK(BM_Status);
BENCHMARK(BM_GetTrackPosition);
