#pragma once
// A pin the map control shows on its map until the pin is dropped.
#include <cstdint>
#include <memory>
#include <string>

#include "navigation/MapError.h"

namespace dw {

class MapLocation;

class MapPushpin {
 public:
  virtual ~MapPushpin() = default;
  virtual std::string Name() const = 0;
  // Takes the pin off the map; the object stays, inert.
  virtual void Delete() { throw MapError("this map cannot delete a pin"); }
  virtual void MoveTo(const MapLocation& /*place*/) { throw MapError("this map cannot move a pin"); }
  // Draws the pin with a symbol the map's AddSymbol gave.
  virtual void SetSymbol(int16_t /*id*/) { throw MapError("this map has no symbols"); }
};

using MapPushpinPtr = std::shared_ptr<MapPushpin>;

}  // namespace dw
