// The media library over a generated library of 50,000 records (200 genres,
// 5,000 artists, 10,000 albums), each query set against a plain loop in the
// same iteration:
//  - ListValues("artist") against a walk over the same records that decodes
//    the artist of each into a list, without keys;
//  - a genre filter refined by an artist against two such walks that keep
//    the records whose genre, then artist, matches;
//  - LoadLibraryDB against a plain read of main.dat into memory.
// Counter "ratio" = library time / loop time (goals: queries 2 or less, the
// load 1.5 or less).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/ByteReader.h"
#include "media/LibraryFiles.h"
#include "media/LibraryWriting.h"
#include "media/TagText.h"
#include "shell/App.h"
#include "shell/Text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBenchRecords = 50'000;

double BenchSeconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The generated library on disk, loaded into the App's library.
class BenchLibrary {
 public:
  BenchLibrary() : folder_(fs::temp_directory_path() / ("dwbench-library-" + std::to_string(::getpid()))) {
    std::vector<dw::LibrarySampleRecord> records;
    for (int i = 0; i < kBenchRecords; ++i) {
      const int artist = i / 10, album = i / 5;
      records.push_back({"/srv/music/Artist " + std::to_string(artist) + "/Album " + std::to_string(album) + "/" +
                             std::to_string(i % 5 + 1) + " Song " + std::to_string(i) + ".mp3",
                         "Song number " + std::to_string(i), "Artist " + std::to_string(artist),
                         "Album " + std::to_string(album) + (album % 7 ? "" : " (Live)"),
                         "Genre " + std::to_string(artist % 200), static_cast<uint32_t>(i % 5 + 1)});
    }
    files_ = dw::WriteLibrarySample(records);
    fs::create_directories(folder_ / "plugins/ml");
    std::ofstream(folder_ / "plugins/ml/main.dat", std::ios::binary) << files_.dat;
    std::ofstream(folder_ / "plugins/ml/main.idx", std::ios::binary) << files_.idx;
    dw::ResetApp();
    dw::app().shell.winamppath = folder_.string() + "/";
    dw::LoadLibraryDB();
  }
  ~BenchLibrary() {
    dw::ResetApp();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::string DatPath() const { return (folder_ / "plugins/ml/main.dat").string(); }
  const std::string& Dat() const { return files_.dat; }
  // The record offsets main.idx lists, entries 2 on.
  std::vector<uint32_t> Records() const {
    const dw::ByteReader idx(files_.idx);
    const uint32_t n = *idx.U32LE(8);
    std::vector<uint32_t> out;
    for (uint32_t k = 2; k <= n; ++k) out.push_back(*idx.U32LE(20 + 8 * size_t{n} + 8 * size_t{k}));
    return out;
  }

 private:
  fs::path folder_;
  dw::LibrarySampleFiles files_;
};

BenchLibrary& TheBenchLibrary() {
  static BenchLibrary library;
  return library;
}

// The plain loop: the text of the record's field of one column, decoded as
// the library decodes it, found by walking the record's fields.
std::string PlainFieldText(const std::string& dat, uint32_t at, uint8_t column) {
  const dw::ByteReader bytes(dat);
  for (int n = 0; n < 256 && at > 7 && bytes.Has(at, 14); ++n) {
    if (static_cast<uint8_t>(dat[at]) == column) {
      const size_t length = bytes.U16LE(at + 14).value_or(0);
      std::string_view text = bytes.Bytes(at + 16, length);
      if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
      return dw::tagtext::SingleByte(dw::text::TrimSpaces(text));
    }
    at = *bytes.U32LE(at + 6);
  }
  return {};
}

// Runs ours and the plain loop in turn each iteration; reports the ratio.
template <typename Ours, typename Plain>
void TimeAgainstPlainLoop(benchmark::State& state, Ours ours, Plain plain) {
  double oursSeconds = 0, plainSeconds = 0;
  size_t oursCount = 0, plainCount = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    oursCount = ours();
    auto t1 = std::chrono::steady_clock::now();
    plainCount = plain();
    auto t2 = std::chrono::steady_clock::now();
    oursSeconds += BenchSeconds(t0, t1);
    plainSeconds += BenchSeconds(t1, t2);
  }
  state.counters["answers"] = static_cast<double>(oursCount);
  state.counters["loop_answers"] = static_cast<double>(plainCount);
  state.counters["loop_ms"] = plainSeconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = oursSeconds / plainSeconds;
}

void BM_LibraryListArtists_50000(benchmark::State& state) {
  BenchLibrary& lib = TheBenchLibrary();
  const std::vector<uint32_t> records = lib.Records();
  TimeAgainstPlainLoop(
      state, [] { return dw::app().library.NDE.ListValues("artist", false).size(); },
      [&] {
        std::vector<std::string> artists;
        for (uint32_t r : records) artists.push_back(PlainFieldText(lib.Dat(), r, dw::kLibraryArtist));
        benchmark::DoNotOptimize(artists.data());
        return artists.size();
      });
}

void BM_LibraryGenreThenArtist_50000(benchmark::State& state) {
  BenchLibrary& lib = TheBenchLibrary();
  const std::vector<uint32_t> records = lib.Records();
  const std::string genre = "genre 17", artist = "artist 1417";
  TimeAgainstPlainLoop(
      state,
      [&] {
        dw::LibraryDatabase& db = dw::app().library.NDE;
        bool refine = false;
        db.FilterRecords("genre", genre, refine);
        refine = true;
        return static_cast<size_t>(db.FilterRecords("artist", artist, refine));
      },
      [&] {
        std::vector<uint32_t> kept, narrowed;
        for (uint32_t r : records)
          if (dw::text::IEquals(PlainFieldText(lib.Dat(), r, dw::kLibraryGenre), genre)) kept.push_back(r);
        for (uint32_t r : kept)
          if (dw::text::IEquals(PlainFieldText(lib.Dat(), r, dw::kLibraryArtist), artist)) narrowed.push_back(r);
        return narrowed.size();
      });
}

void BM_LibraryLoad_50000(benchmark::State& state) {
  BenchLibrary& lib = TheBenchLibrary();
  TimeAgainstPlainLoop(
      state,
      [] {
        dw::LoadLibraryDB();
        return static_cast<size_t>(dw::app().library.NDE.NDERecordCount);
      },
      [&] {
        std::ifstream in(lib.DatPath(), std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
        return bytes.size();
      });
}

}  // namespace

BENCHMARK(BM_LibraryListArtists_50000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LibraryGenreThenArtist_50000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LibraryLoad_50000)->Unit(benchmark::kMillisecond)->Iterations(20);
