#pragma once
// The map screens' one-word commands. Each acts only when the issuing
// screen's tag is its screen's file name exactly; elsewhere the word is left
// unchanged (None) and, no later stage knowing it, is not executed.
//   "mappoint_gps.skin"           "zoom+", "zoom-" (the altitude in four
//                                 bands), "font" (4, 3, 2, 1, 0, 4 ...),
//                                 "route", "view", "mode" (the overlay hides
//                                 and the word becomes its menu);
//   "mappoint_menu_route.skin"    "route" (the waypoint list), "calculate",
//                                 "clear", "options"/"showlocation" and
//                                 "save" (the keyboard opens from the front
//                                 of the queue), "import" (the map files);
//   "mappoint_menu_view.skin"     "routeinfo", "routelist", "center";
//   "mappoint_menu_pos.skin"      "routing", "off", "pos", "posonroad" and
//                                 "autozoom" (both flip mapautozoom);
//   "mappoint_route_list.skin"    "optimize", "movedown", "moveup", "remove";
//   "mappoint_gps_location.skin"  "search", "country", "street", "city",
//                                 "postcode", "nearby", "addfav", "select";
//   "mappoint_map_browser.skin"   "select" opens the chosen map file;
//   "favorites.skin"              "select" adds the favourite to the route,
//                                 "delfav" deletes it;
//   any screen                    "addtoroute", "nightmode".
// There is no going on after a failure: a map call that cannot be made (no
// map control, no open map, no route) throws, which ends the word where it
// stood, keeping what it changed, and it is then not executed.
#include <optional>
#include <string>

#include "command/StageResult.h"
#include "command/WordTable.h"
#include "shell/ScreenHandle.h"

namespace dw {

void RegisterMapWords(WordTable& simpleWords);

// "select" and "select+" on the map screens (the word's other screens are
// the list words'); none on another screen.
std::optional<StageResult> MapSelect(std::string& Cmd, const ScreenHandle& Screen);
// "save" on the route menu; none on another screen.
std::optional<StageResult> MapSave(const ScreenHandle& Screen);

}  // namespace dw
