// One frame of the simulated map (100 streets, a 20-leg calculated route,
// the next turn and a pin) set against a plain fill and copy of the same
// 800 x 440 area, in the same run.
//  - BM_MapFrameVsFillAndCopy: "map_over_fill" = the time of one map frame
//    over one fill and copy (goal: at most 20). "map_ns" and "fill_ns" are
//    the two times.
//  - BM_MapTickVsPollGPS: one whole second of the map screen's timer
//    (status row, pin, zoom, guidance along a 50-leg route on the simulated
//    map; no window, so no drawing) set against PollGPS alone reading the
//    same second of receiver sentences from a serial port. "tick_over_poll"
//    = the tick's time over the poll's (goal: at most 10).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/MapRoute.h"
#include "navigation/gps/PollGPS.h"
#include "navigation/map/MapGuidance.h"
#include "navigation/map/MapTimer.h"
#include "navigation/map/SimulatedMap.h"
#include "navigation/serial/CommPorts.h"
#include "platform/pixels/Blit.h"
#include "shell/App.h"
#include "support/MemoryReceiver.h"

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

// A receiver's second at the centre of the bench world, driving north.
const std::string kMapBenchSecond =
    dw::test::Nmea("GPGGA,120000.00,4000.0000,N,09000.0000,W,1,09,0.9,182.0,M,-33.9,M,,") +
    dw::test::Nmea("GPRMC,120000.00,A,4000.0000,N,09000.0000,W,021.6,005.0,160326,,,A");

void BM_MapTickVsPollGPS(benchmark::State& state) {
  dw::ResetApp();
  // The same second handed over at every poll.
  dw::bench::MemoryReceiver::OpenAsGps(4);
  dw::app().shell.videohidetime = 30000;
  dw::app().shell.mapautozoom = true;
  dw::app().screen.CurScreen = "mappoint_gps.skin";

  auto map = std::make_shared<dw::SimulatedMap>(BenchWorld());
  map->NewMap(1);
  map->Place(0, 40, 800, 440);
  dw::MapForm& form = dw::app().navigation.frmMPT;
  form.Map = map;
  form.AutoCenter = true;
  form.ShowPos = 1;
  form.Tables.AnnounceTable = dw::DefaultAnnounceTable(true);
  form.Tables.ZoomTable = dw::DefaultZoomTable();
  // 50 legs heading north from 1 km south of the car, zig-zagging.
  dw::MapRoute& route = map->ActiveRoute();
  for (int i = 0; i <= 50; ++i)
    route.AddWaypoint(*map->LocationAt(40.0 - 0.009 + 0.0006 * i, -90.0 + (i % 2 ? 0.002 : -0.002), 0),
                      "Stop " + std::to_string(i));
  dw::bench::MemoryReceiver::Replay(kMapBenchSecond);
  dw::PollGPS();
  form.TMPLOC = map->LocationAt(40.0, -90.0, 1);
  dw::StartRouting();

  auto tick = [&] {
    dw::bench::MemoryReceiver::Replay(kMapBenchSecond);
    form.LastTick.reset();
    dw::MapTimerUpdate();
  };
  auto poll = [&] {
    dw::bench::MemoryReceiver::Replay(kMapBenchSecond);
    dw::PollGPS();
  };
  for (auto _ : state) tick();
  const double tickNs = MapBestNs(tick, 200);
  const double pollNs = MapBestNs(poll, 200);
  state.counters["tick_ns"] = tickNs;
  state.counters["poll_ns"] = pollNs;
  state.counters["tick_over_poll"] = tickNs / pollNs;
  state.counters["directions"] = route.DirectionCount();
  if (!form.Routing || route.DirectionCount() != 51) state.SkipWithError("the tick did not guide along the route");
  if (!dw::app().navigation.gps.GPSValid) state.SkipWithError("the poll read no fix");
  dw::ResetApp();
}
BENCHMARK(BM_MapTickVsPollGPS);

}  // namespace
