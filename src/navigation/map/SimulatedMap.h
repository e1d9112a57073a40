#pragma once
// The map control of a machine without a map program: an equirectangular
// view over a place table, whose width in kilometres is the altitude. It
// finds addresses and nearby places, names what lies at a pixel (the place
// nearest first, then the street nearest), calculates routes as straight
// legs with English directions, saves and opens its map files and draws
// the streets, the route, the pins and the next turn.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "navigation/MapControl.h"
#include "navigation/MapRoute.h"
#include "navigation/map/MapGeometry.h"
#include "navigation/map/MapPlaceTable.h"
#include "platform/pixels/Surface.h"

namespace dw {

class SimulatedMap;

class SimulatedLocation : public MapLocation {
 public:
  SimulatedLocation(GeoPoint at, std::string name, std::optional<MapStreetAddress> address = std::nullopt,
                    std::optional<double> altitude = std::nullopt)
      : At(at), Altitude(altitude), name_(std::move(name)), address_(std::move(address)) {}
  std::string Name() const override { return name_; }
  std::optional<std::string> StreetAddress() const override {
    return address_ ? std::optional<std::string>(address_->Value) : std::nullopt;
  }
  std::optional<MapStreetAddress> AddressParts() const override { return address_; }

  GeoPoint At;
  // Only positions asked for by LocationAt carry an altitude.
  std::optional<double> Altitude;

 private:
  std::string name_;
  std::optional<MapStreetAddress> address_;
};

class SimulatedPushpin : public MapPushpin {
 public:
  SimulatedPushpin(std::string name, GeoPoint at) : At(at), name_(std::move(name)) {}
  std::string Name() const override { return name_; }
  void Delete() override { Deleted = true; }
  void MoveTo(const MapLocation& place) override;
  void SetSymbol(int16_t id) override { Symbol = id; }

  GeoPoint At;
  int16_t Symbol = 0;  // 0: the plain pin
  bool Deleted = false;

 private:
  std::string name_;
};

struct SimulatedWaypoint {
  std::string name;
  GeoPoint at;
  double departure = 0;
};

struct SimulatedDirection {
  std::string instruction;
  GeoPoint at;
  // Degrees to turn at the point: negative left, positive right.
  double turn = 0;
};

class SimulatedRoute : public MapRoute {
 public:
  explicit SimulatedRoute(const SimulatedMap& map) : map_(map) {}
  int32_t WaypointCount() const override { return static_cast<int32_t>(Waypoints.size()); }
  MapLocationPtr WaypointLocation(int32_t i) const override;
  std::string WaypointName(int32_t i) const override { return Waypoints[Index(i, Waypoints.size())].name; }
  void AddWaypoint(const MapLocation& place, const std::string& name) override;
  void DeleteWaypoint(int32_t i) override;
  void SetDeparture(int32_t i, double timeOfDay) override;
  void SetListPosition(int32_t i, int32_t position) override;
  void Optimize() override;
  void Calculate() override;
  void Clear() override;
  int32_t DirectionCount() const override { return static_cast<int32_t>(Directions.size()); }
  std::string Instruction(int32_t i) const override { return Directions[Index(i, Directions.size())].instruction; }
  double DistanceTo(int32_t i, const MapLocation& from) const override;
  void SelectDirection(int32_t i) override;
  int32_t SelectedDirection() const override { return selected_; }
  bool DirectionsInfo() const override { return info_; }
  void SetDirectionsInfo(bool on) override { info_ = on; }
  MapLocationPtr DirectionsLocation() const override;

  std::vector<SimulatedWaypoint> Waypoints;
  std::vector<SimulatedDirection> Directions;

 private:
  // Index of item i (from 1) of a list of n; throws outside it.
  static size_t Index(int32_t i, size_t n);
  std::string StreetOfLeg(GeoPoint a, GeoPoint b) const;
  std::string DistanceText(double km) const;

  const SimulatedMap& map_;
  int32_t selected_ = 0;
  bool info_ = false;
};

class SimulatedMap : public MapControl, public ActiveMap {
 public:
  explicit SimulatedMap(MapPlaceTable world = {});

  // The control.
  ActiveMap* Active() override { return open_ ? this : nullptr; }
  bool SaveMap(const std::string& path) override;
  int32_t Units() const override { return units_; }
  void SetUnits(int32_t units) override { units_ = units == 1 ? 1 : 0; }
  int32_t Region() const override;
  void NewMap(int32_t region) override;
  void OpenMap(const std::string& path) override;
  void CloseMap() override;
  void Place(int32_t left, int32_t top, int32_t width, int32_t height) override;
  int32_t Left() const override { return left_; }
  int32_t Top() const override { return top_; }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool on) override { visible_ = on; }
  void Paint(platform::Surface& into) const override { Draw(into); }

  // The open map.
  MapLocationPtr LocationAt(double latitude, double longitude, double altitude) override;
  void GoTo(const MapLocation& place) override;
  MapPlaces FindNearby(const MapLocation& around, double distance) override;
  MapPushpinPtr AddPushpin(const MapLocation& place, const std::string& name) override;
  double Altitude() const override { return altitude_; }
  void SetAltitude(double altitude) override;
  bool SavePicture(const std::string& path) override;
  int32_t MapStyle() const override { return style_; }
  void SetMapStyle(int32_t style) override;
  int32_t FontSize() const override { return fontSize_; }
  void SetFontSize(int32_t size) override;
  void SetSaved() override { saved_ = true; }
  MapRoute& ActiveRoute() override;
  MapPlaces FindAddress(const MapAddressQuery& query) override;
  std::pair<int32_t, int32_t> PixelOf(const MapLocation& place) override;
  MapPlaces ObjectsAt(int32_t x, int32_t y) override;
  std::optional<MapStreetAddress> ParseAddress(const std::string& line) override;
  int16_t AddSymbol(const std::string& pictureFile) override;
  bool DirectionsVisible() const override { return directionsVisible_; }
  void SetDirectionsVisible(bool on) override { directionsVisible_ = on; }

  // Draws the map at the control's size into `into` (resized to it).
  void Draw(platform::Surface& into) const;

  // Where the view is centred.
  GeoPoint Centre() const { return centre_; }
  bool Saved() const { return saved_; }
  const std::vector<std::shared_ptr<SimulatedPushpin>>& Pins() const { return pins_; }
  const MapPlaceTable& World() const { return world_; }
  // A place joins the world after the table was read (a test's own place).
  void AddWorldPlace(MapPlaceRow place) { world_.places.push_back(std::move(place)); }
  // The position at a pixel of the control.
  GeoPoint PointAt(double x, double y) const;
  // The pixel of a position (may lie outside the control).
  std::pair<double, double> PixelAt(GeoPoint p) const;

 private:
  // What PixelAt scales by, worked out once for a frame's thousand points.
  struct PixelScale {
    double pixelsPerKm, kmPerLon;
  };
  PixelScale Scale() const;
  std::pair<double, double> PixelAt(GeoPoint p, const PixelScale& scale) const;
  void RequireOpen() const;
  std::shared_ptr<const SimulatedLocation> PlaceLocation(const MapPlaceRow& row) const;
  void StartMap(int32_t region);

  MapPlaceTable world_;
  bool open_ = false;
  bool saved_ = true;
  int32_t region_ = 1;
  int32_t units_ = 1;
  int32_t style_ = 0;
  int32_t fontSize_ = 2;
  double altitude_ = 5;
  GeoPoint centre_{};
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = false;
  bool directionsVisible_ = false;
  std::unique_ptr<SimulatedRoute> route_;
  std::vector<std::shared_ptr<SimulatedPushpin>> pins_;
  // Symbol id k + 1 is picture k.
  std::vector<platform::Surface> symbols_;
};

}  // namespace dw
