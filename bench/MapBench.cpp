// One frame of the simulated map (100 streets, a 20-leg calculated route,
// the next turn and a pin) set against a plain fill and copy of the same
// 800 x 440 area, in the same run.
//  - BM_MapFrameVsFillAndCopy: "map_over_fill" = the time of one map frame
//    over one fill and copy (goal: at most 20). "map_ns" and "fill_ns" are
//    the two times.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "navigation/MapRoute.h"
#include "navigation/map/SimulatedMap.h"
#include "platform/pixels/Blit.h"

namespace {

double MapThreadNs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// A 10 x 10 grid of streets, each of 6 points, around the centre.
dw::MapPlaceTable BenchWorld() {
  dw::MapPlaceTable world;
  for (int i = 0; i < 100; ++i) {
    dw::MapStreetRow street{"Street " + std::to_string(i), {}};
    const bool eastward = i % 2 == 0;
    const double offset = -0.02 + 0.0008 * i;
    for (int p = 0; p < 6; ++p) {
      const double along = -0.02 + 0.008 * p;
      street.points.push_back(eastward ? dw::GeoPoint{40.0 + offset, -90.0 + along}
                                       : dw::GeoPoint{40.0 + along, -90.0 + offset});
    }
    world.streets.push_back(std::move(street));
  }
  world.places.push_back({"Centre", "Street 0", "Bench", "IL", "1", "USA", {40.0, -90.0}});
  return world;
}

template <class Fn>
double MapBestNs(Fn&& fn, int rounds) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    const double start = MapThreadNs();
    fn();
    best = std::min(best, MapThreadNs() - start);
  }
  return best;
}

void BM_MapFrameVsFillAndCopy(benchmark::State& state) {
  dw::SimulatedMap map(BenchWorld());
  map.NewMap(1);
  map.Place(0, 40, 800, 440);
  map.GoTo(*map.LocationAt(40.0, -90.0, 4.0));
  dw::MapRoute& route = map.ActiveRoute();
  for (int i = 0; i <= 20; ++i)
    route.AddWaypoint(*map.LocationAt(40.0 - 0.015 + 0.0015 * i, -90.0 + (i % 2 ? 0.01 : -0.01), 0),
                      "Stop " + std::to_string(i));
  route.Calculate();
  route.SelectDirection(2);
  map.AddPushpin(*map.LocationAt(40.001, -90.001, 0), "");

  dw::platform::Surface frame(800, 440, 0);
  dw::platform::Surface screen(800, 440, 0);
  dw::platform::Surface plain(800, 440, 0);
  for (auto _ : state) {
    map.Draw(frame);
    benchmark::DoNotOptimize(frame.Data());
  }
  const double mapNs = MapBestNs([&] {
    map.Draw(frame);
    dw::platform::Copy(screen.View(), 0, 0, frame.View(), frame.Bounds());
    benchmark::DoNotOptimize(screen.Data());
  }, 30);
  const double fillNs = MapBestNs([&] {
    plain.Fill(0xFF202020);
    dw::platform::Copy(screen.View(), 0, 0, plain.View(), plain.Bounds());
    benchmark::DoNotOptimize(screen.Data());
  }, 30);
  state.counters["map_ns"] = mapNs;
  state.counters["fill_ns"] = fillNs;
  state.counters["map_over_fill"] = mapNs / fillNs;
  const uint32_t land = frame.Pixel(0, 0);
  const long drawn = std::count_if(frame.Data(), frame.Data() + 800 * 440, [&](uint32_t p) { return p != land; });
  state.counters["drawn_pixels"] = static_cast<double>(drawn);
  if (drawn < 10000) state.SkipWithError("the map drew almost nothing");
}
BENCHMARK(BM_MapFrameVsFillAndCopy);

}  // namespace
