// The folder search over a tree of 200 folders of 50 files each (a quarter
// of them music): SubFolders lists the tree breadth first and FindFilesIn
// takes the names holding the text with a listed type, as "searchfiles;"
// does for the browser list. The baseline, timed in the same iteration, is
// a plain std::filesystem recursive walk with the same matching: counter
// "ratio" = ours / baseline (goal: 1.5 or less).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "playback/folders/FileSearch.h"
#include "playback/folders/SubFolders.h"
#include "shell/Text.h"

namespace {

namespace fs = std::filesystem;
using FolderWalkClock = std::chrono::steady_clock;

constexpr int kWalkFolders = 200;
constexpr int kWalkFilesPerFolder = 50;
constexpr const char* kWalkTypes = ".MP3,.OGG,.WMA";
constexpr const char* kWalkText = "song";

fs::path MakeTree() {
  const fs::path root = fs::temp_directory_path() / ("dw-folderwalk-" + std::to_string(::getpid()));
  fs::remove_all(root);
  // Ten artists of twenty albums: two levels, as a music folder is.
  for (int i = 0; i < kWalkFolders; ++i) {
    const fs::path folder = root / ("Artist " + std::to_string(i / 20)) / ("Album " + std::to_string(i));
    fs::create_directories(folder);
    for (int f = 0; f < kWalkFilesPerFolder; ++f) {
      const char* kind = f % 4 == 0 ? " Song.mp3" : f % 4 == 1 ? " song.txt" : f % 4 == 2 ? " cover.jpg" : " Track.ogg";
      std::ofstream(folder / (std::to_string(f) + kind)) << "x";
    }
  }
  return root;
}

size_t PlainWalk(const fs::path& root) {
  const std::string upperText = dw::text::ToUpper(kWalkText);
  const std::string upperTypes = dw::text::ToUpper(kWalkTypes);
  size_t found = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    if (e.is_directory()) continue;
    const std::string name = e.path().filename().string();
    if (dw::SearchMatches(name, upperText, upperTypes)) ++found;
  }
  return found;
}

size_t OurWalk(const fs::path& root) {
  dw::SubFolders walk;
  walk.PathLogInit();
  walk.LogPath(root.string());
  size_t found = 0;
  dw::FindFilesIn(walk, kWalkText, kWalkTypes, [&](const std::string&) { return ++found, true; }, nullptr);
  walk.Terminate();
  return found;
}

double SecondsBetween(FolderWalkClock::time_point a, FolderWalkClock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_FolderSearch_200Folders_50Files(benchmark::State& state) {
  const fs::path root = MakeTree();
  double ours = 0, plain = 0;
  for (auto _ : state) {
    const auto t0 = FolderWalkClock::now();
    const size_t a = OurWalk(root);
    const auto t1 = FolderWalkClock::now();
    const size_t b = PlainWalk(root);
    const auto t2 = FolderWalkClock::now();
    if (a != b || a == 0) state.SkipWithError("the two walks found different files");
    benchmark::DoNotOptimize(a + b);
    ours += SecondsBetween(t0, t1);
    plain += SecondsBetween(t1, t2);
  }
  state.counters["ours_ms"] = ours * 1000 / static_cast<double>(state.iterations());
  state.counters["plain_ms"] = plain * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
  fs::remove_all(root);
}
BENCHMARK(BM_FolderSearch_200Folders_50Files)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
