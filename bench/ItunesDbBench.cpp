// The iPod database reader over a generated database of 20,000 tracks (200
// genres, 2,000 artists), each query set against a plain loop in the same
// iteration that walks the same chunks and decodes the same texts, without
// keys:
//  - ListField(artist) against the artists of every track into a list;
//  - a genre filter against the tracks whose genre matches;
//  - a playlist of all 20,000 tracks by name against the same chunks walked
//    plainly: the playlist's entries' track ids, then the locations of
//    every track.
// Counter "ratio" = reader time / loop time (goal: 2 or less).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "media/ByteReader.h"
#include "media/ItunesDatabase.h"
#include "media/ItunesWriting.h"
#include "media/TagText.h"
#include "shell/Text.h"

namespace {

constexpr uint32_t kIpodBenchTracks = 20'000;

struct IpodBench {
  std::string bytes;
  dw::ItunesDatabase db;
  IpodBench() {
    std::vector<dw::ItunesSampleTrack> tracks;
    dw::ItunesSamplePlaylist all{"Everything", {}};
    for (uint32_t i = 1; i <= kIpodBenchTracks; ++i) {
      const uint32_t artist = i / 10;
      tracks.push_back({i,
                        {{1, "Song number " + std::to_string(i)},
                         {2, ":iPod_Control:Music:F" + std::to_string(i % 50) + ":T" + std::to_string(i) + ".mp3"},
                         {3, "Album " + std::to_string(i / 5)},
                         {4, "Artist " + std::to_string(artist)},
                         {5, "Genre " + std::to_string(artist % 200)}}});
      all.trackIds.push_back(i);
    }
    bytes = dw::WriteItunesSample(tracks, {all});
    db.Load(bytes, "I");
  }
};

IpodBench& TheIpodBench() {
  static IpodBench bench;
  return bench;
}

// The plain walk: the texts of one type of every track, decoded as the
// reader decodes them.
std::vector<std::string> PlainTexts(const std::string& data, uint8_t type) {
  const dw::ByteReader b(data);
  std::vector<std::string> out;
  // Database header, then the first list set, whose child is the track list.
  const uint64_t set = *b.U32LE(4);
  const uint64_t list = set + *b.U32LE(set + 4);
  for (uint64_t t = list + *b.U32LE(list + 4); b.Has(t, 12) && b.Bytes(t, 4) == "mhit"; t += *b.U32LE(t + 8)) {
    for (uint64_t m = t + *b.U32LE(t + 4); b.Has(m, 12) && b.Bytes(m, 4) == "mhod"; m += *b.U32LE(m + 8)) {
      if (*b.U8(m + 12) != type) continue;
      const uint64_t h = *b.U32LE(m + 4);
      out.push_back(dw::tagtext::Utf16(b.Bytes(m + h + 16, *b.U32LE(m + h + 4) & 0xFFFE), false));
    }
  }
  return out;
}

// The plain walk of a playlist's entries: the track id of every "mhip"
// entry of the playlist so named, as the reader reads them before it walks
// the tracks.
std::vector<uint32_t> PlainPlaylistEntries(const std::string& data, const std::string& name) {
  const dw::ByteReader b(data);
  std::vector<uint32_t> ids;
  const uint64_t head = *b.U32LE(4);
  for (uint64_t set = head; b.Has(set, 12) && b.Bytes(set, 4) == "mhsd"; set += *b.U32LE(set + 8)) {
    const uint64_t list = set + *b.U32LE(set + 4);
    if (b.Bytes(list, 4) != "mhlp") continue;
    for (uint64_t p = list + *b.U32LE(list + 4); b.Has(p, 12) && b.Bytes(p, 4) == "mhyp"; p += *b.U32LE(p + 8)) {
      const uint64_t title = p + *b.U32LE(p + 4);
      const uint64_t h = *b.U32LE(title + 4);
      if (dw::tagtext::Utf16(b.Bytes(title + h + 16, *b.U32LE(title + h + 4) & 0xFFFE), false) != name) continue;
      for (uint64_t e = title + *b.U32LE(title + 8); e < p + *b.U32LE(p + 8) && b.Has(e, 28); e += *b.U32LE(e + 8))
        if (b.Bytes(e, 4) == "mhip") ids.push_back(*b.U32LE(e + 24));
    }
    break;
  }
  return ids;
}

template <typename Ours, typename Plain>
void TimeIpodAgainstPlainLoop(benchmark::State& state, Ours ours, Plain plain) {
  double oursSeconds = 0, plainSeconds = 0;
  size_t oursCount = 0, plainCount = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    oursCount = ours();
    const auto t1 = std::chrono::steady_clock::now();
    plainCount = plain();
    const auto t2 = std::chrono::steady_clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    plainSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["answers"] = static_cast<double>(oursCount);
  state.counters["loop_answers"] = static_cast<double>(plainCount);
  state.counters["loop_ms"] = plainSeconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = oursSeconds / plainSeconds;
}

void BM_IpodListArtists_20000(benchmark::State& state) {
  IpodBench& b = TheIpodBench();
  TimeIpodAgainstPlainLoop(
      state, [&] { return b.db.ListField(dw::ItunesDatabase::kArtist, false).size(); },
      [&] { return PlainTexts(b.bytes, dw::ItunesDatabase::kArtist).size(); });
}

void BM_IpodGenreFilter_20000(benchmark::State& state) {
  IpodBench& b = TheIpodBench();
  const std::string genre = "genre 17";
  TimeIpodAgainstPlainLoop(
      state,
      [&] {
        bool refine = false;
        return static_cast<size_t>(b.db.FilterTracks(dw::ItunesDatabase::kGenre, genre, refine));
      },
      [&] {
        size_t kept = 0;
        for (const std::string& g : PlainTexts(b.bytes, dw::ItunesDatabase::kGenre)) kept += dw::text::IEquals(g, genre);
        return kept;
      });
}

void BM_IpodPlaylistOf20000_20000(benchmark::State& state) {
  IpodBench& b = TheIpodBench();
  TimeIpodAgainstPlainLoop(
      state, [&] { return b.db.ListPlaylists("Everything").size(); },
      [&] {
        benchmark::DoNotOptimize(PlainPlaylistEntries(b.bytes, "Everything").size());
        return PlainTexts(b.bytes, dw::ItunesDatabase::kLocation).size();
      });
}

}  // namespace

BENCHMARK(BM_IpodListArtists_20000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_IpodGenreFilter_20000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_IpodPlaylistOf20000_20000)->Unit(benchmark::kMillisecond)->Iterations(20);
