#pragma once
// The map the map control shows now, by what the map screens do with it.
// Every call returns only when the control has finished. A call that cannot
// do its work throws MapError; the members the first map screens used answer
// neutrally instead, and a map that lacks a feature throws from its default.
#include <cstdint>
#include <optional>
#include <string>

#include "navigation/MapError.h"
#include "navigation/MapLocation.h"
#include "navigation/MapPushpin.h"

namespace dw {

class MapRoute;

// Fields of an address search; blank fields do not narrow it.
struct MapAddressQuery {
  std::string Street;
  std::string City;
  std::string OtherCity;
  std::string Region;
  std::string PostalCode;
  // A country code from the country tables; 0 for any.
  int32_t Country = 0;
};

class ActiveMap {
 public:
  virtual ~ActiveMap() = default;
  // The place at a position seen from an altitude; none off the map.
  virtual MapLocationPtr LocationAt(double latitude, double longitude, double altitude) = 0;
  // Centres the map on a place (a place made by LocationAt brings its altitude).
  virtual void GoTo(const MapLocation& place) = 0;
  // The places within a distance of a place, in the control's own unit.
  virtual MapPlaces FindNearby(const MapLocation& around, double distance) = 0;
  virtual MapPushpinPtr AddPushpin(const MapLocation& place, const std::string& name) = 0;
  // The viewing altitude: a smaller value shows a smaller area.
  virtual double Altitude() const = 0;
  virtual void SetAltitude(double altitude) = 0;
  // Writes what the map shows as a BMP picture file. (There is no clipboard
  // to copy it through.) False when the file could not be written.
  virtual bool SavePicture(const std::string& path) = 0;

  // 0 normal, 5 night.
  virtual int32_t MapStyle() const { throw MapError("this map has no styles"); }
  virtual void SetMapStyle(int32_t /*style*/) { throw MapError("this map has no styles"); }
  // Label font size, 0 to 4.
  virtual int32_t FontSize() const { throw MapError("this map has no label fonts"); }
  virtual void SetFontSize(int32_t /*size*/) { throw MapError("this map has no label fonts"); }
  // Marks the map as saved, so closing it asks nothing.
  virtual void SetSaved() { throw MapError("this map keeps no saved flag"); }
  virtual MapRoute& ActiveRoute() { throw MapError("this map has no routes"); }
  virtual MapPlaces FindAddress(const MapAddressQuery& /*query*/) { throw MapError("this map has no address search"); }
  // Where a place is drawn, in the control's pixels.
  virtual std::pair<int32_t, int32_t> PixelOf(const MapLocation& /*place*/) {
    throw MapError("this map has no pixel positions");
  }
  // What lies at a pixel of the control: nearest first.
  virtual MapPlaces ObjectsAt(int32_t /*x*/, int32_t /*y*/) { throw MapError("this map has no objects"); }
  // A one-line address read into its parts; none when it does not read.
  virtual std::optional<MapStreetAddress> ParseAddress(const std::string& /*line*/) {
    throw MapError("this map reads no addresses");
  }
  // Adds a picture file as a pin symbol and answers the symbol's id.
  virtual int16_t AddSymbol(const std::string& /*pictureFile*/) { throw MapError("this map has no symbols"); }
  virtual bool DirectionsVisible() const { throw MapError("this map has no directions list"); }
  virtual void SetDirectionsVisible(bool /*on*/) { throw MapError("this map has no directions list"); }
};

}  // namespace dw
