#pragma once
// The map's route: its waypoints, its calculation and the directions that
// lead along it. Waypoints and directions count from 1; a number outside
// the list throws MapError.
#include <cstdint>
#include <string>

#include "navigation/MapLocation.h"

namespace dw {

class MapRoute {
 public:
  virtual ~MapRoute() = default;

  virtual int32_t WaypointCount() const = 0;
  virtual MapLocationPtr WaypointLocation(int32_t i) const = 0;
  virtual std::string WaypointName(int32_t i) const = 0;
  virtual void AddWaypoint(const MapLocation& place, const std::string& name) = 0;
  virtual void DeleteWaypoint(int32_t i) = 0;
  // Leaving time of a waypoint as a time of day (a fraction of a day).
  virtual void SetDeparture(int32_t i, double timeOfDay) = 0;
  // Moves waypoint i to place `position` of the list.
  virtual void SetListPosition(int32_t i, int32_t position) = 0;
  // Puts the stops between the first and the last waypoint in a shorter order.
  virtual void Optimize() = 0;
  // Makes the directions from the waypoints; fewer than two throw.
  virtual void Calculate() = 0;
  // Drops waypoints and directions.
  virtual void Clear() = 0;

  // Directions of the calculated route: the first departs, the last arrives.
  virtual int32_t DirectionCount() const = 0;
  virtual std::string Instruction(int32_t i) const = 0;
  // Distance from a place to the point of direction i, in the map's unit.
  virtual double DistanceTo(int32_t i, const MapLocation& from) const = 0;
  // Highlights direction i on the map and in the list.
  virtual void SelectDirection(int32_t i) = 0;
  virtual int32_t SelectedDirection() const = 0;
  // The information flag of the directions list.
  virtual bool DirectionsInfo() const = 0;
  virtual void SetDirectionsInfo(bool on) = 0;
  // A place whose view covers every direction; none without directions.
  virtual MapLocationPtr DirectionsLocation() const = 0;
};

}  // namespace dw
