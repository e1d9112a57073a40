#pragma once
// What the maneuver values look like on a screen: the distance text and the
// picture of a maneuver by its name.
#include <cstdint>
#include <string>
#include <string_view>

namespace dw {

// "" for 0; up to 100 the metres; up to 1000 whole hundreds of metres at
// or below the distance; beyond, tenths of a kilometre with the rest cut
// off ("1.2 KM", "3 KM").
std::string ManeuverDistanceText(int32_t metres);

// The picture of a maneuver named exactly as the program names it
// ("Turn Left" gives "MM_TurnLeft.jpg"); any other name "MM_Empty.jpg".
std::string ManeuverPictureFile(std::string_view maneuver);

}  // namespace dw
