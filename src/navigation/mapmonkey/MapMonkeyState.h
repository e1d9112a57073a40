#pragma once
// The navigation program's link and the maneuver it last reported: the
// navigation's share of the App object, so a fresh App starts without a link.
#include <cstdint>
#include <string>

#include "navigation/mapmonkey/MapMonkeyLinkForm.h"

namespace dw {

struct MapMonkeyState {
  // Set while the link form is loaded, whether or not the program answers.
  bool MapMonkeyOn = false;
  // From the last ManeuverUpdate: metres to it (0 none), its type (the
  // labels' "direction") and the street it leads into.
  int32_t NextManeuverDistance = 0;
  std::string NextManeuverType;
  std::string NextManeuverStreet;
  MapMonkeyLinkForm form;
};

}  // namespace dw
