// Saving the play list copy of 10,000 entries (every other one with a
// title) as an M3U list with SavePlaylistM3U, set against the atomic writer
// writing the same bytes, already built in one string, in the same
// iteration: counter "ratio" = SavePlaylistM3U time / atomic write time
// (goal: 2 or less). Wall-clock times: both end in the same flush to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/system/AtomicFile.h"
#include "playback/playlist/M3UFile.h"
#include "playback/playlist/M3UPlaylists.h"
#include "shell/App.h"
#include "shell/FileManager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 10'000;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// A scratch program folder (Legacy mode) holding the play list copy.
class Lists {
 public:
  Lists() : folder_(fs::temp_directory_path() / ("dwbench-m3u-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    if (std::FILE* f = std::fopen((folder_ / "dw.ini").c_str(), "wb")) std::fclose(f);
    dw::ResetApp();
    dw::InitFileManager(folder_.string(), folder_.string());
    dw::PlayerState& p = dw::app().player;
    p.PlaylistPaths.clear();
    p.PlaylistTitles.clear();
    for (int i = 0; i < kEntries; ++i) {
      p.PlaylistPaths.push_back("/srv/music/Album " + std::to_string(i / 12) + "/" + std::to_string(i % 12 + 1) +
                                " Song number " + std::to_string(i) + ".mp3");
      p.PlaylistTitles.push_back(i % 2 ? "" : "Band " + std::to_string(i / 50) + " - Song " + std::to_string(i));
    }
    bytes_ = dw::M3UText(p.PlaylistPaths, p.PlaylistTitles);
  }
  ~Lists() {
    dw::ResetApp();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  const std::string& Bytes() const { return bytes_; }

 private:
  fs::path folder_;
  std::string bytes_;
};

Lists& TheLists() {
  static Lists lists;
  return lists;
}

void BM_SavePlaylistM3U_10000(benchmark::State& state) {
  Lists& lists = TheLists();
  const std::string ours = lists.Path("saved.m3u");
  const std::string baseline = lists.Path("baseline.m3u");
  double oursSeconds = 0, baselineSeconds = 0;
  bool baselineFirst = true;
  for (auto _ : state) {
    // Turn about: the second of two flushes in a row may wait for the first.
    auto timeBaseline = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      dw::platform::WriteFileAtomic(baseline, lists.Bytes());
      baselineSeconds += Seconds(t0, std::chrono::steady_clock::now());
    };
    auto timeOurs = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      std::string name = ours;
      dw::SavePlaylistM3U(name, -1);
      oursSeconds += Seconds(t0, std::chrono::steady_clock::now());
    };
    if (baselineFirst) {
      timeBaseline();
      timeOurs();
    } else {
      timeOurs();
      timeBaseline();
    }
    baselineFirst = !baselineFirst;
  }
  std::ifstream in(ours, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), {}};
  state.counters["same_bytes"] = written == lists.Bytes() ? 1 : 0;
  state.counters["bytes"] = static_cast<double>(written.size());
  state.counters["atomic_write_ms"] = baselineSeconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = oursSeconds / baselineSeconds;
}

}  // namespace

BENCHMARK(BM_SavePlaylistM3U_10000)->Unit(benchmark::kMillisecond)->Iterations(30);
