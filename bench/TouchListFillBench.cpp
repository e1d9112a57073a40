// Showing a folder of 10,000 and 50,000 media files in a browser list: the
// listing, re-casing and case-blind sort of a path let; and sorting a list
// of that size alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/forms/Desktop.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/FakeClock.h"
#include "shell/App.h"
#include "touchlist/TouchList.h"

namespace {

namespace fs = std::filesystem;

// A folder of n files (every tenth not a media file) and n / 100 sub-folders,
// made once per size and removed at exit.
class MediaFolder {
 public:
  explicit MediaFolder(int n) {
    path_ = fs::temp_directory_path() / ("dwbench-touchlist-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    fs::create_directories(path_);
    for (int i = 0; i < n; ++i) {
      // Names in mixed case and out of order, as real collections are.
      const int k = (i * 7919) % n;
      const std::string name = (k % 3 ? "Track " : "track ") + std::to_string(k) + (k % 10 ? ".MP3" : ".txt");
      if (std::FILE* f = std::fopen((path_ / name).c_str(), "w")) std::fclose(f);
    }
    for (int i = 0; i < n / 100; ++i) fs::create_directories(path_ / ("Album " + std::to_string(i)));
  }
  ~MediaFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Path() const { return path_.string() + "/"; }

 private:
  fs::path path_;
};

const MediaFolder& FolderOf(int n) {
  static std::map<int, std::unique_ptr<MediaFolder>> folders;
  auto& f = folders[n];
  if (!f) f = std::make_unique<MediaFolder>(n);
  return *f;
}

struct ListOnAForm {
  ListOnAForm() : loop(clock), desktop(loop, 800, 480), list(desktop.CreateForm().Add<dw::TouchList>("DL")) {
    list.FileTypes = ".M3U,.MP3,.WMA,.CDA,.OGG,.AAC,.MPC,.VQF,.WAV,.PCM";
  }
  dw::platform::FakeClock clock;
  dw::platform::EventLoop loop;
  dw::platform::Desktop desktop;
  dw::TouchList& list;
};

void FillAndSortFolder(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string folder = FolderOf(n).Path();
  dw::ResetApp();
  ListOnAForm host;
  for (auto _ : state) {
    host.list.SetPath(folder);
    benchmark::DoNotOptimize(host.list.Max());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["rows"] = host.list.Max() + 1;
}
BENCHMARK(FillAndSortFolder)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void SortListOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  dw::ResetApp();
  ListOnAForm host;
  for (auto _ : state) {
    state.PauseTiming();
    host.list.Clear();
    for (int i = 0; i < n; ++i) host.list.AddItem((i % 2 ? "Track " : "track ") + std::to_string((i * 7919) % n));
    state.ResumeTiming();
    host.list.SortList();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(SortListOnly)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
