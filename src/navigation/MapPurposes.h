#pragma once
// What the keyboard's "enter" does for the map screens:
//   "mapzip", "mapstreet", "mapcity"  the address field gets the typed text,
//                                     blanks trimmed;
//   "mapcountry"                      the country of the row chosen on the
//                                     list screen;
//   "nearby"                          the calling list shows the places
//                                     around the GPS position within the
//                                     typed distance, under the row
//                                     "G.P.S. Position";
//   "saveroute"                       the map and its picture go to the data
//                                     folder's "Maps" under the typed name;
//   "showplace"                       the first place found for the typed
//                                     street is pinned and shown;
//   "addfav"                          the place chosen in the calling list
//                                     is added to favorites.ini under the
//                                     typed name.
// Without a map control (the program has none) the map steps are skipped.
#include <optional>
#include <string>

#include "navigation/MapLocation.h"

namespace dw {

class TouchList;
class SkinForm;

// Carries out target when it is one of the map purposes (true); any other
// target is left to the caller (false). typed is text box 0 of the screen
// that sent "enter" (none without one); calling is the screen shown before
// the keyboard.
// The place a list of the place search stands for at its selected row: the
// car's position on the row "G.P.S. Position", else a place the last search
// found. None without a map or past the places found.
MapLocationPtr ChosenMapPlace(const TouchList& list);

bool HandleMapPurpose(const std::string& target, const std::optional<std::string>& typed, SkinForm* screen,
                      SkinForm* calling);

}  // namespace dw
