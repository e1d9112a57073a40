/*
 * Builds the rows of two map lists as plain names and hands both builders to the screen change as
 * hooks. Each call reads the map form afresh, so nothing is cached between openings.
 * InstallMapListRows has to run before the screen change can use them.
 */
#include "navigation/map/MapListRows.h"

#include <algorithm>
#include <utility>

#include "navigation/MapForm.h"
#include "navigation/MapRoute.h"
#include "playback/source/ScreenChangeHooks.h"
#include "shell/App.h"
#include "shell/Step.h"

namespace dw {
namespace {

constexpr const char* kMapListRowsStep = "Map lists";
// Far beyond the largest region's table.
constexpr int32_t kMaxMapCountryRows = 256;

}  // namespace

std::vector<std::string> RouteWaypointNames() {
  MapForm& form = app().navigation.frmMPT;
  std::vector<std::string> names;
  Step(kMapListRowsStep, [&] {
    ActiveMap* map = form.Map ? form.Map->Active() : nullptr;
    if (!map) return;
    const MapRoute& route = map->ActiveRoute();
    const int32_t count = route.WaypointCount();
    // A negative count would become a huge size_t in the cast, and reserve would throw.
    names.reserve(static_cast<size_t>(std::max(0, count)));
    for (int32_t n = 1; n <= count; ++n) {
      form.TMPLOC = route.WaypointLocation(n);
      // A waypoint without a place still gets an empty row, so that row numbers keep matching
      // route positions. TMPLOC is left at the last waypoint's place.
      names.push_back(form.TMPLOC ? form.TMPLOC->Name() : std::string());
    }
  });
  return names;
}

std::vector<std::string> MapCountryRows() {
  const MapForm& form = app().navigation.frmMPT;
  std::vector<std::string> rows;
  // The region's table ends at its first row without a name.
  Step(kMapListRowsStep, [&] {
    // The cap ends the loop even if an empty name never came.
    for (int32_t n = 1; n <= kMaxMapCountryRows; ++n) {
      std::string name = form.GetCountryName(n, false);
      if (name.empty()) break;
      rows.push_back(std::move(name));
    }
  });
  return rows;
}

void InstallMapListRows() {
  app().player.ScreenChange.RouteWaypoints = RouteWaypointNames;
  app().player.ScreenChange.MapCountries = MapCountryRows;
}

}  // namespace dw
