// The label resolver per part, on a main menu with a custom list: a code of
// the first whole-code row ("activesource"), one of the last row
// ("cllines"), a code no family knows, and a four-part code. Each reports
// "x_first_row": its time per part over the first-row code's, measured in
// the same run (at most 2 for the last row and the miss). "mem" and "time"
// are reported by themselves: they read the system each time.
//
// "trackname" with the libmpv player (null output) and a play list copy
// whose titles are all kept reports "x_literal": its time over an "="
// literal part's, measured in the same run (at most 3). The same code on an
// empty play list, which rebuilds the copy on every call, is reported beside
// it.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/loop/EventLoop.h"
#include "platform/Runtime.h"
#include "platform/loop/SystemClock.h"
#include "playback/player/MpvPlayer.h"
#include "shell/FileManager.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "support/HeadlessBench.h"
#include "touchlist/TouchList.h"
#include "values/LabelText.h"

namespace {

double ThreadNs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

class Menu {
 public:
  Menu() : runtime_(dw::bench::StartHeadlessApp()) {
    dw::App& a = dw::app();
    menu = dw::NewScreen();
    menu->Tag = "menu.skin";
    menu->ShowCL = true;
    for (int i = 0; i < 20; ++i) menu->CL->AddItem("item" + std::to_string(i));
    a.screen.Screens.push_back(menu);
    a.screen.CurScreen = "menu.skin";
    a.shell.timeformat = "hh:nn";
  }
  ~Menu() { dw::ResetApp(); }

  dw::ScreenHandle menu;

 private:
  std::unique_ptr<dw::platform::Runtime> runtime_;
};

// Nanoseconds per call of code, the best of five rounds.
double NsPerCall(const std::string& code, const std::string& format, int calls) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const double start = ThreadNs();
    for (int i = 0; i < calls; ++i) benchmark::DoNotOptimize(dw::GetLabelText(code, format));
    best = std::min(best, (ThreadNs() - start) / calls);
  }
  return best;
}

// Resolves code (of parts parts) in the loop; reports ns per part and the
// ratio to the first-row code measured right after.
void Resolve(benchmark::State& state, const std::string& code, const std::string& format, int parts,
             const char* expect) {
  Menu menu;
  // nullptr: any text but none.
  const std::string got = dw::GetLabelText(code, format);
  if (expect ? got != expect : got.empty()) state.SkipWithError("the code did not give its text");
  const double start = ThreadNs();
  for (auto _ : state) benchmark::DoNotOptimize(dw::GetLabelText(code, format));
  const double perPart = (ThreadNs() - start) / static_cast<double>(state.iterations()) / parts;
  const double firstRow = NsPerCall("activesource", "", 100000);
  state.counters["ns_per_part"] = perPart;
  state.counters["first_row_ns"] = firstRow;
  state.counters["x_first_row"] = firstRow > 0 ? perPart / firstRow : 0;
  state.SetItemsProcessed(state.iterations() * parts);
}

void BM_LabelFirstRowHit(benchmark::State& state) { Resolve(state, "activesource", "", 1, ""); }
BENCHMARK(BM_LabelFirstRowHit);

void BM_LabelLastRowHit(benchmark::State& state) { Resolve(state, "cllines", "", 1, nullptr); }
BENCHMARK(BM_LabelLastRowHit);

void BM_LabelMiss(benchmark::State& state) { Resolve(state, "nosuchcode", "", 1, ""); }
BENCHMARK(BM_LabelMiss);

void BM_LabelFourParts(benchmark::State& state) {
  Resolve(state, "dwscreen||= / ||clpos||=x", "", 4, "menu.skin / 1x");
}
BENCHMARK(BM_LabelFourParts);

void BM_LabelMem(benchmark::State& state) {
  Menu menu;
  for (auto _ : state) benchmark::DoNotOptimize(dw::GetLabelText("mem", ""));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelMem);

void BM_LabelTime(benchmark::State& state) {
  Menu menu;
  for (auto _ : state) benchmark::DoNotOptimize(dw::GetLabelText("time", "\"hh:nn:ss\""));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelTime);

}  // namespace

namespace {

// The main menu with a started libmpv player (null output) whose list and
// the program's copy of it hold entries entries; the first one is selected.
class Music {
 public:
  explicit Music(int entries) : folder_("dwbench-trackname") {
    std::ofstream(folder_.Dir() / "dw.ini");
    std::ofstream(folder_.Dir() / "mpv.conf") << "ao=null\n";
    std::filesystem::create_directories(folder_.Dir() / "appdata");
    ::setenv("XDG_CONFIG_HOME", (folder_.Dir() / "appdata").c_str(), 1);
    dw::InitFileManager(folder_.Path(), folder_.Path());
    player_ = std::make_shared<dw::MpvPlayer>(loop_);
    bool hide = true;
    player_->start(hide);
    dw::PlayerState& p = dw::app().player;
    p.PlaylistPaths.assign(1, "");
    p.PlaylistTitles.assign(1, "");
    for (int i = 0; i < entries; ++i) {
      const std::string path = folder_.Path() + "song" + std::to_string(i) + ".mp3";
      player_->AddItem(path);
      if (i == 0) {
        p.PlaylistPaths[0] = path;
        p.PlaylistTitles[0] = "Artist - Song 0";
      } else {
        p.PlaylistPaths.push_back(path);
        p.PlaylistTitles.push_back("Artist - Song " + std::to_string(i));
      }
    }
    p.Player = player_;
  }
  ~Music() { dw::app().player.Player.reset(); }

 private:
  Menu menu_;
  dw::bench::ScratchFolder folder_;
  dw::platform::SystemClock clock_;
  dw::platform::EventLoop loop_{clock_};
  std::shared_ptr<dw::MpvPlayer> player_;
};

// ns per call of the code, and its ratio to an "=" literal part measured
// right after.
void TrackName(benchmark::State& state, int entries, const char* expect) {
  Music music(entries);
  if (dw::GetLabelText("trackname", "") != expect) state.SkipWithError("trackname did not give the title");
  const double start = ThreadNs();
  for (auto _ : state) benchmark::DoNotOptimize(dw::GetLabelText("trackname", ""));
  const double perCall = (ThreadNs() - start) / static_cast<double>(state.iterations());
  const double literal = NsPerCall("=Artist - Song 0", "", 100000);
  state.counters["ns_per_call"] = perCall;
  state.counters["literal_ns"] = literal;
  state.counters["x_literal"] = literal > 0 ? perCall / literal : 0;
  state.SetItemsProcessed(state.iterations());
}

void BM_TrackNameKeptTitle(benchmark::State& state) { TrackName(state, 200, "Artist - Song 0"); }
BENCHMARK(BM_TrackNameKeptTitle);

// Every call rebuilds the empty copy from the player's (empty) list.
void BM_TrackNameEmptyPlaylist(benchmark::State& state) { TrackName(state, 0, ""); }
BENCHMARK(BM_TrackNameEmptyPlaylist);

}  // namespace
