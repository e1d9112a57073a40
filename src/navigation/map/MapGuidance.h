#pragma once
// The map screen's searches and guidance: the address search of the form's
// fields, favourites turned into waypoints, starting and ending guidance
// along the active route, and what guidance says.
#include <cstdint>
#include <string>

namespace dw {

// Searches the form's Street, City ("City, Region" names both), Zip and
// Country into Results.
void GetResults();

// Adds favourite row `row` (from 0, as the favourites list shows them: the
// lines of favorites.ini holding "||") to the active route as a waypoint
// named `name`: "name||address" is searched and its first place taken,
// "name||lat||lon" is the position (a "," read as the decimal point). A row
// that is missing or does not read adds nothing and is logged; false then.
bool AddFavorite(int64_t row, const std::string& name);

// Calculates the active route and guides along it from the car's position
// (a route of one waypoint starts at "G.P.S. Position"); fewer than two
// waypoints start nothing. Nothing happens while guiding already.
void StartRouting();
// Clears the route and its directions list; guidance ends.
void StopRouting();

// Says a guidance text (with the player lowered) and writes it to the log
// as "MAP: " and the text, whether speech is on or not.
void AnnounceGuidance(const std::string& text);

}  // namespace dw
