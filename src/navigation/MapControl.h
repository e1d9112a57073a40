#pragma once
// The map component of the map screen. Without the setting "mapcontrol" the
// program runs without one and every map step is skipped; "simulated" gives
// the simulated map of navigation/map/. A call that cannot do its work
// throws MapError, apart from the members the first map screens used.
#include <cstdint>
#include <string>

#include "navigation/ActiveMap.h"

namespace dw::platform {
class Surface;
}

namespace dw {

class MapControl {
 public:
  virtual ~MapControl() = default;
  // None while no map is open.
  virtual ActiveMap* Active() = 0;
  // Saves the open map as a map file; false when it could not.
  virtual bool SaveMap(const std::string& path) = 0;

  // 1 kilometres, 0 miles.
  virtual int32_t Units() const { throw MapError("this map has no units"); }
  virtual void SetUnits(int32_t /*units*/) { throw MapError("this map has no units"); }
  // 1 North America, 2 Europe; that of the open map.
  virtual int32_t Region() const { throw MapError("this map has no regions"); }
  virtual void NewMap(int32_t /*region*/) { throw MapError("this map cannot make a map"); }
  virtual void OpenMap(const std::string& /*path*/) { throw MapError("this map cannot open map files"); }
  virtual void CloseMap() { throw MapError("this map cannot close"); }
  // Place and size in pixels of the form that holds it.
  virtual void Place(int32_t /*left*/, int32_t /*top*/, int32_t /*width*/, int32_t /*height*/) {
    throw MapError("this map cannot be placed");
  }
  virtual int32_t Left() const { return 0; }
  virtual int32_t Top() const { return 0; }
  virtual int32_t Width() const { return 0; }
  virtual int32_t Height() const { return 0; }
  virtual bool Visible() const { return false; }
  virtual void SetVisible(bool /*on*/) { throw MapError("this map cannot be shown"); }
  // Draws the map at its size into `into`. A control with a window of its
  // own (an outside map program) draws nothing here.
  virtual void Paint(platform::Surface& /*into*/) const {}
};

}  // namespace dw
