/*
 * Turns favourites into waypoints, starts and ends guidance on the open map's active route, and
 * speaks its texts. The state lives in the map form: Routing, FromPoint, DistTo, TMPLOC and the
 * flags of the announcement rows. StartRouting sets these up, the map's timer advances them on its
 * full ticks, and StopRouting ends guidance by hand or on arrival.
 */
#include "navigation/map/MapGuidance.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "navigation/FavoritesFile.h"
#include "navigation/MapForm.h"
#include "navigation/MapRoute.h"
#include "navigation/MapWindow.h"
#include "navigation/map/SpeakableDirection.h"
#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kGuidanceStep = "Map guidance";
// A waypoint for the car's own position, put first on a route of one place.
constexpr const char* kCarWaypoint = "G.P.S. Position";

MapForm& GuidanceForm() { return app().navigation.frmMPT; }

// Throws instead of answering null, so callers use the reference unchecked. The code here reaches
// it only inside a Step.
ActiveMap& GuidanceMap() {
  MapForm& form = GuidanceForm();
  ActiveMap* map = form.Map ? form.Map->Active() : nullptr;
  if (!map) throw MapError("no map is open");
  return *map;
}

MapRoute& GuidanceRoute() { return GuidanceMap().ActiveRoute(); }

void GuidanceStep(const std::function<void()>& fn) { Step(kGuidanceStep, fn); }

// "47,5" reads as 47.5; anything else than a whole number is refused.
std::optional<double> FavoriteNumber(std::string field) {
  for (char& c : field)
    if (c == ',') c = '.';
  const std::optional<double> value = num::StrictNumber(text::TrimSpaces(field));
  // NaN has to be refused here: it would pass the range test in FavoritePlace, as each comparison
  // with it is false.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// The place a favourite's fields name; none when they do not read.
MapLocationPtr FavoritePlace(const std::vector<std::string_view>& fields) {
  ActiveMap& map = GuidanceMap();
  if (fields.size() == 2) {
    const std::optional<MapStreetAddress> parts = map.ParseAddress(std::string(fields[1]));
    if (!parts) return nullptr;
    MapAddressQuery q;
    q.Street = parts->Street;
    q.City = parts->City;
    q.Region = parts->Region;
    q.PostalCode = parts->PostalCode;
    // A favourite holds no country, so the search uses the one set in the form; the same row can
    // find another place after that changes.
    q.Country = GuidanceForm().CountryCode;
    const MapPlaces found = map.FindAddress(q);
    return found.empty() ? nullptr : found.front();
  }
  if (fields.size() == 3) {
    const std::optional<double> lat = FavoriteNumber(std::string(fields[1]));
    const std::optional<double> lon = FavoriteNumber(std::string(fields[2]));
    if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) return nullptr;
    return map.LocationAt(*lat, *lon, 0);
  }
  return nullptr;
}

// Fields at "||"; a row of one field has none.
std::vector<std::string_view> FavoriteFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t from = 0;
  // at + 2 steps over both bars, so "Home||47.5||8.2" gives "Home", "47.5" and "8.2". The fields
  // are views into the line, which must outlive them.
  for (size_t at; (at = line.find("||", from)) != std::string_view::npos; from = at + 2)
    fields.push_back(line.substr(from, at - from));
  fields.push_back(line.substr(from));
  return fields;
}

// The time of day as a fraction of a day, as a departure time is given.
double TimeOfDayFraction() {
  if (!app().runtime) return 0;
  // 18:00 is 64800 seconds, so 0.75.
  return app().runtime->GetClock().SecondsSinceMidnight() / 86400.0;
}

}  // namespace

void AnnounceGuidance(const std::string& text) {
  WriteDebugLog("MAP: " + text);
  const auto& speak = app().command.Hooks.SpeakText;
  if (speak) Step(kGuidanceStep, [&] { speak(text, true); });
}

void GetResults() {
  MapForm& form = GuidanceForm();
  form.GetResults();
}

bool AddFavorite(int64_t row, const std::string& name) {
  MapForm& form = GuidanceForm();
  const std::optional<std::string> line = FavoriteRow(row);
  MapLocationPtr place;
  // A missing row, one that does not read and a search without a hit all leave place null, and so
  // share the log line below.
  if (line) Step(kGuidanceStep, [&] { place = FavoritePlace(FavoriteFields(*line)); });
  if (!place) {
    WriteDebugLog("WARNING! MAP: favourite " + std::to_string(row) + " unreadable");
    return false;
  }
  form.TMPLOC = place;
  return Step(kGuidanceStep, [&] { GuidanceRoute().AddWaypoint(*place, name); });
}

void StartRouting() {
  MapForm& form = GuidanceForm();
  if (form.Routing) return;
  GuidanceStep([] {
    MapRoute& route = GuidanceRoute();
    // Only a lone waypoint gets the car as its start. An empty route stays empty and is turned
    // away by the count below.
    if (route.WaypointCount() != 1) return;
    const GpsState& gps = app().navigation.gps;
    const MapLocationPtr car = GuidanceMap().LocationAt(gps.GPSLat, gps.GPSLon, 0);
    if (!car) return;
    route.AddWaypoint(*car, kCarWaypoint);
    // The car's waypoint is taken to be the last one; moving it to position 1 makes the favourite
    // the destination.
    route.SetListPosition(route.WaypointCount(), 1);
  });
  // Stays 0 when no map is open, so guidance does not start then.
  int32_t waypoints = 0;
  GuidanceStep([&] { waypoints = GuidanceRoute().WaypointCount(); });
  if (waypoints < 2) return;
  // The departure has to be set before Calculate for the calculation to use it.
  GuidanceStep([] { GuidanceRoute().SetDeparture(1, TimeOfDayFraction()); });
  GuidanceStep([] { GuidanceRoute().Calculate(); });
  form.Routing = true;
  // FromPoint is the direction the car is on, and the one ahead is FromPoint + 1. That is why the
  // caption, the selection and the distance below use direction 2, while direction 1 is spoken at
  // once.
  form.FromPoint = 1;
  GuidanceStep([] {
    if (const MapLocationPtr all = GuidanceRoute().DirectionsLocation()) GuidanceMap().GoTo(*all);
  });
  GuidanceStep([] { SetMapAddress(GuidanceRoute().Instruction(2)); });
  GuidanceStep([] { GuidanceRoute().SelectDirection(2); });
  // Guidance started before the map's timer took the position measures
  // from the fix, not from a distance of 0 that reads as already there.
  GuidanceStep([&] {
    const GpsState& gps = app().navigation.gps;
    if (!form.TMPLOC && gps.GPSValid) form.TMPLOC = GuidanceMap().LocationAt(gps.GPSLat, gps.GPSLon, 0);
  });
  GuidanceStep([&] {
    if (form.TMPLOC) form.DistTo = GuidanceRoute().DistanceTo(2, *form.TMPLOC);
  });
  auto& rows = form.Tables.AnnounceTable;
  // Rows whose distance is already passed count as spoken, so the timer does not say them late.
  // With rows 2, 0.5, 0.2 and 0.05 and DistTo 0.4, the first two are marked and 0.2 is still to
  // come. The last row keeps its flag; writing i + 1 < size also holds for an empty table, where
  // size - 1 would wrap.
  for (size_t i = 0; i + 1 < rows.size(); ++i) rows[i].announced = form.DistTo < rows[i].distance ? 1 : 0;
  GuidanceStep([] { AnnounceGuidance(SpeakableDirection(GuidanceRoute().Instruction(1), true)); });
}

void StopRouting() {
  MapForm& form = GuidanceForm();
  GuidanceStep([] { GuidanceRoute().Clear(); });
  GuidanceStep([] { GuidanceMap().SetDirectionsVisible(false); });
  // With Routing off, the timer's full ticks name the street at the position instead of following
  // directions.
  form.Routing = false;
}

}  // namespace dw
