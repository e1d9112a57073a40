#pragma once
// GPS values an outside program feeds through "setlabel;<tag>;<value>"
// with the "customfd..." tags, and the maneuver pictures.
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// fields: the split "setlabel" command (1 the tag, 2 the value). A value
// that does not read as a number changes nothing, GPSValid included.
void SetCustomGpsField(const std::vector<std::string>& fields);

// The picture of a maneuver text ("Turn Left": "MM_TurnLeft.jpg"), in any
// case; "MM_Empty.jpg" for a text it does not know.
std::string ManeuverPicture(std::string_view text);

// Hands "setlabel"'s fields to SetCustomGpsField, puts the real clock
// behind "gpstime" and lets other programs reach the GPS object over the
// bus: the running program's GPS.
void InstallGps();

}  // namespace dw
