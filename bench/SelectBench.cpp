// "select" on the first song of a music folder of 20,000 files, in the real
// program (headless, the mpv player on its null output): the browser shows
// the folder, a text "select" plays the folder from that song, and the time
// runs until the program answers the next text, as long as it was held.
// The baseline, timed in the same run, is a plain listing of the same
// folder (every name read, each entry's status asked, as `ls -l` does):
// counter "x_listing" = select time / listing time (goal: 3 or less).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/bus/BusClient.h"
#include "support/AudioFiles.h"
#include "support/BrowserSkin.h"
#include "support/ProgramLauncher.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSongs = 20'000;
constexpr auto kAnswerWait = std::chrono::seconds(300);

// Every name of the folder read and each entry's status asked; the count of
// entries seen.
int ListFolder(const std::string& folder) {
  int seen = 0;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return 0;
  const int fd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    struct stat st {};
    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) ++seen;
  }
  ::closedir(d);
  return seen;
}

double NsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// The program on the music browser of a folder of kSongs tones (links to one
// file: the folder is as large as a real one, the disk is spared).
class BrowsingProgram {
 public:
  BrowsingProgram() {
    options_.skin.clear();
    options_.ini = "winamppath=" + program.File("wa/") + "\r\nmusicpath=" + Music() +
                   "\r\nhidedots=true\r\nstartcommand=load;audio_browser.skin\r\n";
    program.Prepare(options_);
    dw::test::WriteBrowserSkin(program.dir, "B,300,100,100,40,\"select\"\r\n");
    std::filesystem::create_directories(program.File("wa"));
    const std::string tone = program.dir.Write("tone.wav", dw::test::WavBytes(60000));
    std::filesystem::create_directories(Music());
    for (int i = 0; i < kSongs; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Song %05d.wav", i);
      std::filesystem::create_hard_link(tone, Music() + name);
    }
    // The 20,000 new entries reach the disk now: the first flush of a file
    // the program writes would otherwise wait for them inside the select.
    const int folder = ::open(Music().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }
  std::string Music() const { return program.File("music/"); }

  // Started and showing the folder; false when it did not get there.
  bool Start() {
    if (!program.Start(options_)) return false;
    return program.WaitForLog("Executing: load;audio_browser.skin", std::chrono::seconds(120));
  }

  // The player's library loaded and its handle open: mpv's core runs as a
  // thread of the program, named so ("mpv-version.txt" is kept before the
  // library has loaded, so it tells nothing of the player).
  bool PlayerOpened() const {
    const auto until = Clock::now() + std::chrono::seconds(60);
    const std::string tasks = "/proc/" + std::to_string(program.Pid()) + "/task";
    for (;;) {
      std::error_code ec;
      for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.starts_with("mpv/mpv core")) return true;
      }
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  dw::test::ProgramLauncher program;

 private:
  dw::test::ProgramLauncher::Options options_;
};

void BM_SelectInAFolderOf20000Songs(benchmark::State& state) {
  BrowsingProgram browsing;
  double selectNs = 0, listingNs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!browsing.Start()) {
      state.SkipWithError("the program did not show the folder");
      return;
    }
    dw::platform::BusClient client;
    if (!client.Connect(browsing.program.BusPath())) {
      state.SkipWithError("no bus");
      return;
    }
    // The load line is written as the screen starts loading; the program
    // answers a text only once it is back in its loop, so the start-up's
    // own work ends here and is not counted as the select's.
    if (client.Request(dw::platform::MakeCopyData("Dashwright", 1, std::string("setvar;shown;1\0", 15)), kAnswerWait) !=
        dw::platform::BusClient::Result::Acked) {
      state.SkipWithError("the program did not answer after showing the folder");
      return;
    }
    // The player opens once per run, when its library has loaded in the
    // background; a select before that would count the player's start as
    // its own. The text answered after it shows the loop done with the
    // opening.
    if (!browsing.PlayerOpened() ||
        client.Request(dw::platform::MakeCopyData("Dashwright", 1, std::string("setvar;opened;1\0", 17)),
                       kAnswerWait) != dw::platform::BusClient::Result::Acked) {
      state.SkipWithError("the player did not open");
      return;
    }
    state.ResumeTiming();

    auto start = Clock::now();
    const bool answered =
        client.Request(dw::platform::MakeCopyData("Dashwright", 1, std::string("select\0", 7)), kAnswerWait) ==
            dw::platform::BusClient::Result::Acked &&
        client.Request(dw::platform::MakeCopyData("Dashwright", 1, std::string("setvar;selected;1\0", 18)),
                       kAnswerWait) == dw::platform::BusClient::Result::Acked;
    selectNs += NsSince(start);
    start = Clock::now();
    const int listed = ListFolder(browsing.Music());
    listingNs += NsSince(start);

    state.PauseTiming();
    if (!answered) state.SkipWithError("the program did not answer after the select");
    if (listed < kSongs) state.SkipWithError("the listing missed songs");
    if (browsing.program.LogStarting("Executing: select").empty()) state.SkipWithError("the select did not run");
    browsing.program.Stop();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["select_ms"] = selectNs / runs / 1e6;
  state.counters["listing_ms"] = listingNs / runs / 1e6;
  state.counters["x_listing"] = selectNs / listingNs;
}
BENCHMARK(BM_SelectInAFolderOf20000Songs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
