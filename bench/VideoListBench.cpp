// PlayVideos over a video browser list of 5,000 file rows (a real folder of
// 5,000 files, the 2,000th row selected, the video form not loaded so only
// the list is made), set against the atomic writer alone writing the same
// 5,000 lines, already built in one string, in the same iteration, the two
// taken in turn: counter "ratio" = PlayVideos time / atomic write time
// (goal: 2 or less). Wall-clock times: both end in the same flush to disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/system/AtomicFile.h"
#include "playback/video/VideoList.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/HeadlessBench.h"
#include "support/TakeTurns.h"
#include "touchlist/TouchList.h"

namespace {

constexpr int kVideos = 5'000;
constexpr int kSelected = 2'000;

// The program folder (Legacy mode: the cache folder too), a folder of
// kVideos empty files and a browser screen listing them.
class VideoBrowser {
 public:
  VideoBrowser() : scratch_("dwbench-videolist") {
    runtime_ = dw::bench::StartHeadlessApp();
    if (std::FILE* f = std::fopen((scratch_.Dir() / "dw.ini").c_str(), "wb")) std::fclose(f);
    dw::InitFileManager(scratch_.Dir().string(), scratch_.Dir().string());
    const std::string folder = scratch_.Path() + "films/";
    std::filesystem::create_directories(folder);
    screen_ = dw::NewScreen();
    screen_->Tag = "video_browser.skin";
    dl_ = &screen_->Window().Add<dw::TouchList>("DL");
    screen_->DL = dl_;
    screen_->ShowDL = true;
    dl_->SetPath(folder);
    dl_->Clear();
    for (int i = 0; i < kVideos; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Film %05d.avi", i);
      if (std::FILE* f = std::fopen((folder + name).c_str(), "wb")) std::fclose(f);
      dl_->AddItem(name);
      dl_->SetItem(i, name, "SNG");
    }
    dl_->DirCount = 0;
    dl_->SetValue(kSelected);
    // The new entries reach the disk now, not inside the first flush timed.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
    for (int i = 0; i < kVideos; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Film %05d.avi", (kSelected + i) % kVideos);
      expected_ += folder + name + "\r\n";
    }
  }
  ~VideoBrowser() {
    screen_ = {};
    dw::ResetApp();
  }
  dw::ScreenHandle Screen() const { return screen_; }
  const std::string& Expected() const { return expected_; }
  std::string Path(const char* name) const { return scratch_.Path() + name; }

 private:
  dw::bench::ScratchFolder scratch_;
  std::unique_ptr<dw::platform::Runtime> runtime_;
  dw::ScreenHandle screen_;
  dw::TouchList* dl_ = nullptr;
  std::string expected_;
};

void BM_PlayVideos_5000(benchmark::State& state) {
  VideoBrowser browser;
  const std::string baseline = browser.Path("baseline.m3u");
  double oursNs = 0, baselineNs = 0;
  dw::bench::TakeTurns turns;
  for (auto _ : state) {
    turns.Run([&] { oursNs += dw::bench::NsOnce([&] { dw::PlayVideos(browser.Screen(), false); }); },
              [&] {
                baselineNs += dw::bench::NsOnce([&] { dw::platform::WriteFileAtomic(baseline, browser.Expected()); });
              });
  }
  std::ifstream in(browser.Path("videos.m3u"), std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), {}};
  state.counters["same_bytes"] = written == browser.Expected() ? 1 : 0;
  state.counters["atomic_write_ms"] = baselineNs / 1e6 / static_cast<double>(state.iterations());
  state.counters["ratio"] = oursNs / baselineNs;
}

}  // namespace

BENCHMARK(BM_PlayVideos_5000)->Unit(benchmark::kMillisecond)->Iterations(30);
