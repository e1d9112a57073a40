#pragma once
// A map control for tests: a map of the places a test gives it, positions
// named "latitude longitude", nearby searches by straight-line distance in
// degrees, pins, an altitude, and real files for the saved map and picture.
// Every call is recorded in the order it came.
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "navigation/MapControl.h"
#include "platform/pictures/BmpWriter.h"
#include "platform/pixels/Surface.h"

namespace dw::test {

struct SimulatedPlace : MapLocation {
  SimulatedPlace(double lat, double lon, std::string name, std::optional<std::string> address = std::nullopt,
                 std::optional<double> alt = std::nullopt)
      : lat(lat), lon(lon), alt(alt), name(std::move(name)), address(std::move(address)) {}
  std::string Name() const override { return name; }
  std::optional<std::string> StreetAddress() const override { return address; }

  double lat;
  double lon;
  // Only positions asked for by LocationAt carry an altitude.
  std::optional<double> alt;
  std::string name;
  std::optional<std::string> address;
};

struct SimulatedPin : MapPushpin {
  SimulatedPin(std::string name, std::string place) : name(std::move(name)), place(std::move(place)) {}
  std::string Name() const override { return name; }
  std::string name;
  std::string place;
};

class SimulatedMap : public MapControl, public ActiveMap {
 public:
  std::shared_ptr<SimulatedPlace> AddPlace(double lat, double lon, std::string name,
                                           std::optional<std::string> address = std::nullopt) {
    places.push_back(std::make_shared<SimulatedPlace>(lat, lon, std::move(name), std::move(address)));
    return places.back();
  }

  ActiveMap* Active() override { return open ? this : nullptr; }
  bool SaveMap(const std::string& path) override {
    calls.push_back("save map " + path);
    std::ofstream out(path, std::ios::binary);
    out << "map at " << Position(centreLat, centreLon) << "\n";
    return static_cast<bool>(out);
  }

  MapLocationPtr LocationAt(double lat, double lon, double alt) override {
    calls.push_back("location " + Position(lat, lon) + " at " + Number(alt));
    return std::make_shared<SimulatedPlace>(lat, lon, Position(lat, lon), std::nullopt, alt);
  }
  void GoTo(const MapLocation& place) override {
    const auto& p = dynamic_cast<const SimulatedPlace&>(place);
    calls.push_back("go to " + p.name);
    centreLat = p.lat;
    centreLon = p.lon;
    if (p.alt) altitude = *p.alt;
  }
  MapPlaces FindNearby(const MapLocation& around, double distance) override {
    const auto& centre = dynamic_cast<const SimulatedPlace&>(around);
    calls.push_back("nearby " + centre.name + " within " + Number(distance));
    if (duringSearch) duringSearch();
    MapPlaces found;
    for (const auto& p : places)
      if (std::hypot(p->lat - centre.lat, p->lon - centre.lon) <= distance) found.push_back(p);
    return found;
  }
  MapPushpinPtr AddPushpin(const MapLocation& place, const std::string& name) override {
    calls.push_back("pin \"" + name + "\" at " + place.Name());
    pins.push_back(std::make_shared<SimulatedPin>(name, place.Name()));
    return pins.back();
  }
  double Altitude() const override { return altitude; }
  void SetAltitude(double a) override {
    calls.push_back("altitude " + Number(a));
    altitude = a;
  }
  bool SavePicture(const std::string& path) override {
    calls.push_back("save picture " + path);
    return platform::SaveBmp32(path, platform::Surface(4, 3, 0xFF336699u));
  }

  static std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
  }
  static std::string Position(double lat, double lon) { return Number(lat) + " " + Number(lon); }

  bool open = true;
  double altitude = 800;
  double centreLat = 10;
  double centreLon = 20;
  std::vector<std::shared_ptr<SimulatedPlace>> places;
  std::vector<std::shared_ptr<SimulatedPin>> pins;
  std::vector<std::string> calls;
  // Runs inside every nearby search, as the map holds the dispatcher.
  std::function<void()> duringSearch;
};

}  // namespace dw::test
