#pragma once
// The program's simulated map with every call of a test recorded in the
// order it came. The places a test adds join the map's world; the map's
// searches hand out the test's own place objects, so a test can name a
// place it added and change what it says of itself. The map is open from
// the start, seen from altitude 800, and drawn 4 by 3 pixels.
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "navigation/map/SimulatedMap.h"

namespace dw::test {

struct SimulatedPlace : dw::SimulatedLocation {
  SimulatedPlace(double lat, double lon, std::string name, std::optional<std::string> address = std::nullopt)
      : dw::SimulatedLocation(GeoPoint{lat, lon}, name), name(std::move(name)), address(std::move(address)) {}
  std::string Name() const override { return name; }
  std::optional<std::string> StreetAddress() const override { return address; }

  std::string name;
  std::optional<std::string> address;
};

class SimulatedMap : public dw::SimulatedMap {
 public:
  SimulatedMap() {
    dw::SimulatedMap::NewMap(1);
    dw::SimulatedMap::SetAltitude(800);
    dw::SimulatedMap::Place(0, 0, 4, 3);
  }

  std::shared_ptr<SimulatedPlace> AddPlace(double lat, double lon, std::string name,
                                           std::optional<std::string> address = std::nullopt) {
    AddWorldPlace(MapPlaceRow{name, "", "", "", "", "", GeoPoint{lat, lon}});
    places.push_back(std::make_shared<SimulatedPlace>(lat, lon, std::move(name), std::move(address)));
    return places.back();
  }
  // Opens a new map or closes the open one, unrecorded.
  void SetOpen(bool open) {
    if (!open) return dw::SimulatedMap::CloseMap();
    if (!Active()) dw::SimulatedMap::NewMap(1);
  }
  // Moves the view as the map itself may during a search, unrecorded.
  void MoveView(double altitude) { dw::SimulatedMap::SetAltitude(altitude); }

  bool SaveMap(const std::string& path) override {
    calls.push_back("save map " + path);
    return dw::SimulatedMap::SaveMap(path);
  }
  MapLocationPtr LocationAt(double lat, double lon, double alt) override {
    calls.push_back("location " + Position(lat, lon) + " at " + Number(alt));
    return dw::SimulatedMap::LocationAt(lat, lon, alt);
  }
  void GoTo(const MapLocation& place) override {
    calls.push_back("go to " + place.Name());
    dw::SimulatedMap::GoTo(place);
  }
  MapPlaces FindNearby(const MapLocation& around, double distance) override {
    calls.push_back("nearby " + around.Name() + " within " + Number(distance));
    if (duringSearch) duringSearch();
    MapPlaces found = dw::SimulatedMap::FindNearby(around, distance);
    for (MapLocationPtr& place : found) place = TestPlaceAt(dynamic_cast<const SimulatedLocation&>(*place).At, place);
    return found;
  }
  MapPushpinPtr AddPushpin(const MapLocation& place, const std::string& name) override {
    calls.push_back("pin \"" + name + "\" at " + place.Name());
    pins.push_back(dw::SimulatedMap::AddPushpin(place, name));
    return pins.back();
  }
  void SetAltitude(double a) override {
    calls.push_back("altitude " + Number(a));
    dw::SimulatedMap::SetAltitude(a);
  }
  bool SavePicture(const std::string& path) override {
    calls.push_back("save picture " + path);
    return dw::SimulatedMap::SavePicture(path);
  }

  static std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
  }
  static std::string Position(double lat, double lon) { return Number(lat) + " " + Number(lon); }

  std::vector<std::shared_ptr<SimulatedPlace>> places;
  std::vector<MapPushpinPtr> pins;
  std::vector<std::string> calls;
  // Runs inside every nearby search, as the map holds the dispatcher.
  std::function<void()> duringSearch;

 private:
  // The test's own object of the place the map found there.
  MapLocationPtr TestPlaceAt(GeoPoint at, MapLocationPtr found) const {
    for (const auto& p : places)
      if (p->At.lat == at.lat && p->At.lon == at.lon) return p;
    return found;
  }
};

}  // namespace dw::test
