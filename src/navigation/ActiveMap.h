#pragma once
// The map the map control shows now, by what the map screens do with it.
// Every call returns only when the control has finished.
#include <string>

#include "navigation/MapLocation.h"
#include "navigation/MapPushpin.h"

namespace dw {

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
};

}  // namespace dw
