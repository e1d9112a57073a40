#pragma once
// The map component of the map screen. Linux has none: the program runs
// without one and every map step is skipped; tests install a simulated map.
#include <string>

#include "navigation/ActiveMap.h"

namespace dw {

class MapControl {
 public:
  virtual ~MapControl() = default;
  // None while no map is open.
  virtual ActiveMap* Active() = 0;
  // Saves the open map as a map file; false when it could not.
  virtual bool SaveMap(const std::string& path) = 0;
};

}  // namespace dw
