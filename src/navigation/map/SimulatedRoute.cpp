/*
 * Keeps an ordered list of waypoints and turns it into spoken-style directions, one per leg plus
 * an arrival. The methods here that change the places or their order empty Directions, so
 * Calculate must run again before directions can be selected or measured. Callers count items from
 * 1, and Index turns those numbers into vector positions or throws MapError. Streets and units
 * come from the owning map.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "navigation/map/SimulatedMap.h"

namespace dw {
namespace {

// A change of heading smaller than this is no turn: the road goes on.
constexpr double kRouteTurnDegrees = 20;
// Routes of more waypoints are refused: the map draws and searches them all.
constexpr size_t kMostRouteWaypoints = 1000;

// -180..180: negative to the left.
double HeadingChange(double from, double to) {
  // Adding 540 before the fmod and taking 180 off after picks the short way round: from 350 to 10
  // gives 200, then 20, a right turn, not -340.
  double d = std::fmod(to - from + 540.0, 360.0) - 180.0;
  return d;
}

}  // namespace

// Testing i < 1 first keeps a negative number from becoming a huge size_t in the second test. An
// empty list refuses every i.
size_t SimulatedRoute::Index(int32_t i, size_t n) {
  if (i < 1 || static_cast<size_t>(i) > n) throw MapError("no item " + std::to_string(i) + " of " + std::to_string(n));
  return static_cast<size_t>(i - 1);
}

MapLocationPtr SimulatedRoute::WaypointLocation(int32_t i) const {
  const SimulatedWaypoint& w = Waypoints[Index(i, Waypoints.size())];
  return std::make_shared<SimulatedLocation>(w.at, w.name);
}

void SimulatedRoute::AddWaypoint(const MapLocation& place, const std::string& name) {
  const auto* p = dynamic_cast<const SimulatedLocation*>(&place);
  if (!p) throw MapError("a place of another map");
  if (Waypoints.size() >= kMostRouteWaypoints) throw MapError("the route has no room for another waypoint");
  // A waypoint added without a name is called after its place.
  Waypoints.push_back({name.empty() ? p->Name() : name, p->At, 0});
  // The old directions no longer match the waypoints.
  Directions.clear();
}

void SimulatedRoute::DeleteWaypoint(int32_t i) {
  Waypoints.erase(Waypoints.begin() + static_cast<std::ptrdiff_t>(Index(i, Waypoints.size())));
  Directions.clear();
}

void SimulatedRoute::SetDeparture(int32_t i, double timeOfDay) {
  Waypoints[Index(i, Waypoints.size())].departure = timeOfDay;
}

// The target counts in the finished list: moving 1 to 3 in A B C D erases A, then inserts at index
// 2 of B C D, giving B C A D.
void SimulatedRoute::SetListPosition(int32_t i, int32_t position) {
  const size_t from = Index(i, Waypoints.size());
  const size_t to = Index(position, Waypoints.size());
  SimulatedWaypoint moved = Waypoints[from];
  Waypoints.erase(Waypoints.begin() + static_cast<std::ptrdiff_t>(from));
  Waypoints.insert(Waypoints.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
  Directions.clear();
}

void SimulatedRoute::Optimize() {
  // Both ends stay fixed, so with three waypoints there is only one stop between them and nothing
  // to reorder.
  if (Waypoints.size() < 4) return;
  // Nearest neighbour from the start; the last waypoint stays the end.
  std::vector<SimulatedWaypoint> stops(Waypoints.begin() + 1, Waypoints.end() - 1);
  std::vector<SimulatedWaypoint> ordered{Waypoints.front()};
  while (!stops.empty()) {
    const GeoPoint here = ordered.back().at;
    auto next = std::min_element(stops.begin(), stops.end(), [&](const auto& a, const auto& b) {
      return GreatCircleKm(here, a.at) < GreatCircleKm(here, b.at);
    });
    // Copied before the erase, which invalidates the iterator.
    ordered.push_back(*next);
    stops.erase(next);
  }
  ordered.push_back(Waypoints.back());
  Waypoints = std::move(ordered);
  Directions.clear();
}

// Judges a leg by its midpoint alone, against every segment of every street. The limit is a
// quarter of the leg but at least 0.05 km: a 2 km leg accepts a street within 0.5 km, a 0.1 km leg
// one within 0.05 km. Empty means no street was near enough.
std::string SimulatedRoute::StreetOfLeg(GeoPoint a, GeoPoint b) const {
  const GeoPoint mid{(a.lat + b.lat) / 2, (a.lon + b.lon) / 2};
  const double legKm = GreatCircleKm(a, b);
  const MapStreetRow* nearest = nullptr;
  double best = 0;
  for (const MapStreetRow& street : map_.World().streets)
    for (size_t i = 1; i < street.points.size(); ++i) {
      const double d = SegmentDistanceKm(mid, street.points[i - 1], street.points[i]);
      if (!nearest || d < best) nearest = &street, best = d;
    }
  // A street far from the leg is not the one it follows.
  if (nearest && best <= std::max(0.05, legKm / 4)) return nearest->name;
  return "";
}

std::string SimulatedRoute::DistanceText(double km) const {
  char buf[48];
  const bool metric = map_.Units() == 1;
  std::snprintf(buf, sizeof buf, "%.1f %s", KmInUnits(km, map_.Units()), metric ? "km" : "mi");
  return buf;
}

// Three waypoints give three directions: depart, one turn or continue, arrive. The list is built
// aside, so a throw leaves the old directions in place. Distances are written in the map's units
// at this moment.
void SimulatedRoute::Calculate() {
  if (Waypoints.size() < 2) throw MapError("a route needs two waypoints");
  std::vector<SimulatedDirection> out;
  for (size_t i = 0; i + 1 < Waypoints.size(); ++i) {
    const GeoPoint a = Waypoints[i].at, b = Waypoints[i + 1].at;
    std::string street = StreetOfLeg(a, b);
    // Without a street, the leg is named after the waypoint it leads to.
    if (street.empty()) street = Waypoints[i + 1].name;
    const std::string onto = street.empty() ? "" : " onto " + street;
    const std::string leg = " for " + DistanceText(GreatCircleKm(a, b));
    if (i == 0) {
      out.push_back({"Depart " + Waypoints[0].name + (street.empty() ? "" : " on " + street) + leg, a, 0});
      continue;
    }
    const double turn = HeadingChange(BearingDegrees(Waypoints[i - 1].at, a), BearingDegrees(a, b));
    std::string text;
    if (turn <= -kRouteTurnDegrees) text = "Turn LEFT" + onto;
    else if (turn >= kRouteTurnDegrees) text = "Turn RIGHT" + onto;
    else text = "Continue" + onto;
    out.push_back({text + leg, a, turn});
  }
  out.push_back({"Arrive " + Waypoints.back().name, Waypoints.back().at, 0});
  Directions = std::move(out);
  // Directions count from 1, so 0 selects none.
  selected_ = 0;
}

void SimulatedRoute::Clear() {
  Waypoints.clear();
  Directions.clear();
  selected_ = 0;
}

// Measured straight over the earth to where the direction starts, not along the route.
double SimulatedRoute::DistanceTo(int32_t i, const MapLocation& from) const {
  const auto* p = dynamic_cast<const SimulatedLocation*>(&from);
  if (!p) throw MapError("a place of another map");
  return KmInUnits(GreatCircleKm(p->At, Directions[Index(i, Directions.size())].at), map_.Units());
}

void SimulatedRoute::SelectDirection(int32_t i) {
  // Called only for its range check, which throws before selected_ changes.
  Index(i, Directions.size());
  selected_ = i;
}

MapLocationPtr SimulatedRoute::DirectionsLocation() const {
  if (Directions.empty()) return nullptr;
  // Each bound starts at the opposite extreme, so the first direction sets all four.
  double south = 90, north = -90, west = 180, east = -180;
  for (const auto& d : Directions) {
    south = std::min(south, d.at.lat), north = std::max(north, d.at.lat);
    west = std::min(west, d.at.lon), east = std::max(east, d.at.lon);
  }
  const GeoPoint middle{(south + north) / 2, (west + east) / 2};
  // High enough to show them all, with a margin.
  const double across = std::max(GreatCircleKm({middle.lat, west}, {middle.lat, east}),
                                 GreatCircleKm({south, middle.lon}, {north, middle.lon}));
  // The floor of 0.5 keeps a height above zero when all directions share one point.
  return std::make_shared<SimulatedLocation>(middle, "", std::nullopt, std::max(0.5, across * 1.3));
}

}  // namespace dw
