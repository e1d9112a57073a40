#pragma once
// The rows the map's lists show when their screens open: the route's
// waypoints on the waypoint list, and the countries of the open map's
// region on the country list of the place search.
#include <string>
#include <vector>

namespace dw {

// The name of each waypoint's place, route position 1 first; each place
// passes through the map form's TMPLOC. None without a route.
std::vector<std::string> RouteWaypointNames();
// The country names in the order of the region's table: the open map's
// region, or before a map was opened the one a new map is made for.
std::vector<std::string> MapCountryRows();

// Installs both as the screen change's list fills.
void InstallMapListRows();

}  // namespace dw
