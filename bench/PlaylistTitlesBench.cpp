// Rebuilding the playlist copy of 10,000 entries, with the tags of the first
// 10 read: from the mpv player's list (null audio output), from the player's
// play list file, and from that file with a valid tagcache.ini. Each is set
// against reading the same play list file with text::ReadLines in the same
// iteration: counter "ratio" = rebuild time / ReadLines time (goal: 3 or
// less). Times are the thread's CPU time, so other work on a busy machine
// does not tilt the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/loop/EventLoop.h"
#include "platform/loop/SystemClock.h"
#include "playback/player/MpvPlayer.h"
#include "playback/playlist/Playlist.h"
#include "playback/TagCache.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Text.h"

namespace {

namespace fs = std::filesystem;

// Seconds of CPU time this thread has used.
double ThreadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kEntries = 10'000;
constexpr int kTagLines = 10;

void WriteFile(const fs::path& p, const std::string& bytes) {
  if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// An MP3 as far as the tag readers look: room for the ID3v2 search and an
// ID3v1 block with a title and an artist.
std::string TaggedMp3(int i) {
  auto field = [](std::string s, size_t width) {
    s.resize(width, '\0');
    return s;
  };
  return std::string(2000, '\0') + "TAG" + field("Song " + std::to_string(i), 30) + field("Band", 30) +
         field("Album", 30) + field("2001", 4) + field("", 28) + '\0' + static_cast<char>(i + 1) + '\xFF';
}

// A scratch program folder (Legacy mode) with its own application-data
// folder, and a started mpv player whose list holds the entries: ten tagged
// files first, then paths of files that are not there.
class Library {
 public:
  Library() : folder_(fs::temp_directory_path() / ("dwbench-titles-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_ / "appdata");
    ::setenv("XDG_CONFIG_HOME", (folder_ / "appdata").c_str(), 1);
    WriteFile(folder_ / "dw.ini", "");
    WriteFile(folder_ / "mpv.conf", "ao=null\n");
    std::string list = "#EXTM3U\r\n";
    for (int i = 0; i < kEntries; ++i) {
      const fs::path song = folder_ / ("music/Album " + std::to_string(i / 12) + "/" + std::to_string(i % 12 + 1) +
                                       " Song number " + std::to_string(i) + ".mp3");
      if (i < kTagLines) {
        fs::create_directories(song.parent_path());
        WriteFile(song, TaggedMp3(i));
      }
      list += song.string() + "\r\n";
    }
    WriteFile(folder_ / "source.m3u", list);
    dw::ResetApp();
    dw::InitFileManager(folder_.string(), folder_.string());
    dw::ShellState& s = dw::app().shell;
    s.useid3 = 1;
    s.showid3playlist = true;
    s.id3listformat = "%artist% - %title%";
    auto player = std::make_shared<dw::MpvPlayer>(loop_);
    bool hide = true;
    player->start(hide);
    player->AddItem((folder_ / "source.m3u").string());
    dw::app().player.Player = player;
    playlistFile_ = dw::WinampPlaylistPath();
  }
  ~Library() {
    dw::app().player.Player.reset();
    dw::ResetApp();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const std::string& PlaylistFile() const { return playlistFile_; }
  std::string TagCacheFile() const { return dw::CachePath("tagcache.ini"); }

 private:
  fs::path folder_;
  dw::platform::SystemClock clock_;
  dw::platform::EventLoop loop_{clock_};
  std::string playlistFile_;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

enum class Mode { List, File, FileWithCache };

void Rebuild(benchmark::State& state, Mode mode) {
  Library& lib = TheLibrary();
  std::error_code ec;
  fs::remove(lib.TagCacheFile(), ec);
  if (mode == Mode::FileWithCache) {
    dw::app().player.ForceFilePlaylist = true;
    dw::LoadPlaylistTitles(kEntries);  // every title read once, then kept
    dw::SaveTagCache();
  }
  // One round first, so that both read from the page cache.
  benchmark::DoNotOptimize(dw::text::ReadLines(lib.PlaylistFile()));
  dw::app().player.ForceFilePlaylist = mode != Mode::List;
  dw::LoadPlaylistTitles(kTagLines);
  double ours = 0, baseline = 0;
  size_t lines = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    auto read = dw::text::ReadLines(lib.PlaylistFile());
    const double t1 = ThreadSeconds();
    dw::app().player.ForceFilePlaylist = mode != Mode::List;
    dw::LoadPlaylistTitles(kTagLines);
    const double t2 = ThreadSeconds();
    lines = read ? read->size() : 0;
    benchmark::DoNotOptimize(read);
    baseline += t1 - t0;
    ours += t2 - t1;
  }
  const auto& titles = dw::app().player.PlaylistTitles;
  state.counters["entries"] = static_cast<double>(dw::app().player.PlaylistPaths.size());
  state.counters["list_lines"] = static_cast<double>(lines);
  // The last entry's title: filled only from the cache.
  state.counters["last_title_filled"] = titles.empty() || titles.back().empty() ? 0 : 1;
  state.counters["readlines_cpu_ms"] = baseline * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours / baseline;
}

void BM_PlaylistTitles_ListModeMpv(benchmark::State& state) { Rebuild(state, Mode::List); }
void BM_PlaylistTitles_FileMode(benchmark::State& state) { Rebuild(state, Mode::File); }
void BM_PlaylistTitles_FileModeWithTagCache(benchmark::State& state) { Rebuild(state, Mode::FileWithCache); }

}  // namespace

BENCHMARK(BM_PlaylistTitles_ListModeMpv)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlaylistTitles_FileMode)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlaylistTitles_FileModeWithTagCache)->Unit(benchmark::kMillisecond)->Iterations(20);
