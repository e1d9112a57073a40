// The nearest-place search far from every entry (mid-Pacific) in a table of
// 42,000 lines, where the growing box would scan the table once per mile,
// about 12,400 times, and find nothing. Set against one plain pass over the
// same parsed latitudes and longitudes (the box comparisons of one step),
// in the same run.
//
// Counter "cost_ratio" = one FindNearestZip (the file looked up and found
// unchanged, the table searched) / one plain pass (goal: 3 or less).
// "search_only_ratio" leaves the file look-up out. Both sides are timed on
// this thread's CPU clock, taking turns.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "navigation/zip/FindNearestZip.h"
#include "navigation/zip/NearestZipSearch.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/HeadlessBench.h"
#include "support/TakeTurns.h"

namespace {

constexpr int kZipBenchRows = 200, kZipBenchColumns = 210;
constexpr double kMidPacificLat = 0, kMidPacificLon = 170;
constexpr int kZipBenchRepeats = 20;

double ZipThreadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// 42,000 entries over the lower 48 states, laid out as the real file.
std::string ZipBenchTable() {
  std::string out = "\"zip code\",\"latitude\",\"longitude\",\"city\",\"state\",\"county\"\r\n";
  int zip = 10000;
  for (int r = 0; r < kZipBenchRows; ++r) {
    for (int c = 0; c < kZipBenchColumns; ++c) {
      char line[128];
      std::snprintf(line, sizeof line, "\"%05d\",\"%10.6f\",\"%11.6f\",\"Town %d\",\"ST\",\"County\"\r\n",
                    zip++ % 100000, 25.0 + 24.0 * r / kZipBenchRows, -125.0 + 58.0 * c / kZipBenchColumns, c);
      out += line;
    }
  }
  return out;
}

// One step of the growing box over the table: its four comparisons for
// every entry.
size_t PlainBoxPass(const dw::ZipTable& t, double lat, double lon) {
  const double e = dw::ZipBoxHalfHeight(1), d = dw::ZipBoxHalfWidth(lat, 1);
  size_t held = 0;
  for (size_t i = 0; i < t.size(); ++i)
    held += t.lat[i] >= lat - e && t.lat[i] <= lat + e && t.lon[i] >= lon - d && t.lon[i] <= lon + d;
  return held;
}

void BM_FindNearestZip_FarFromEveryEntry_42000Lines(benchmark::State& state) {
  dw::bench::ScratchFolder scratch("zip-bench");
  std::ofstream(scratch.Path() + "zips.dat", std::ios::binary) << ZipBenchTable();
  std::ofstream(scratch.Path() + "dw.ini") << "";  // the program folder holds the settings
  auto runtime = dw::bench::HeadlessRuntime();
  dw::ResetApp();
  dw::app().runtime = runtime.get();
  dw::InitFileManager(scratch.Path(), scratch.Path());
  if (!dw::FindNearestZip(kMidPacificLat, kMidPacificLon).empty() || !dw::app().navigation.zip.Table) {
    state.SkipWithError("the table was not read, or an entry was found");
    return;
  }
  const dw::ZipTable& table = *dw::app().navigation.zip.Table;

  dw::bench::TakeTurns turns;
  double ours = 0, searchOnly = 0, plain = 0;
  size_t sink = 0;
  for (auto _ : state) {
    turns.Run(
        [&] {
          double t0 = ZipThreadSeconds();
          for (int i = 0; i < kZipBenchRepeats; ++i) sink += dw::FindNearestZip(kMidPacificLat, kMidPacificLon).size();
          ours += ZipThreadSeconds() - t0;
          t0 = ZipThreadSeconds();
          for (int i = 0; i < kZipBenchRepeats; ++i)
            sink += dw::NearestZipEntry(table, kMidPacificLat, kMidPacificLon).value_or(0);
          searchOnly += ZipThreadSeconds() - t0;
        },
        [&] {
          const double t0 = ZipThreadSeconds();
          for (int i = 0; i < kZipBenchRepeats; ++i) {
            sink += PlainBoxPass(table, kMidPacificLat, kMidPacificLon);
            benchmark::ClobberMemory();
          }
          plain += ZipThreadSeconds() - t0;
        });
  }
  benchmark::DoNotOptimize(sink);
  const double calls = static_cast<double>(state.iterations()) * kZipBenchRepeats;
  state.counters["entries"] = static_cast<double>(table.size());
  state.counters["table_reads"] = dw::app().navigation.zip.TableReads;
  state.counters["growing_box_passes"] = dw::LastZipStep();
  state.counters["search_us"] = ours * 1e6 / calls;
  state.counters["plain_pass_us"] = plain * 1e6 / calls;
  state.counters["cost_ratio"] = ours / plain;
  state.counters["search_only_ratio"] = searchOnly / plain;
  dw::ResetApp();
}

}  // namespace

BENCHMARK(BM_FindNearestZip_FarFromEveryEntry_42000Lines)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
