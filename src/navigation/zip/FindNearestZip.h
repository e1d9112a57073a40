#pragma once
// The place the car is in: the nearest entry of the ZIP table (zips.dat in
// the config folder, found without regard to case) gives the current ZIP
// code, city, state and county that labels and the weather read.
#include <string>

namespace dw {

// Searches the table around lat, lon (decimal degrees, latitude first) and
// sets the four current values from the entry found; answers its ZIP code.
// Nothing changes, and "" is answered, when there is no table, no entry is
// near enough or a line's longitude is no number. Runs through in one go:
// no other event runs during a search.
std::string FindNearestZip(double lat, double lon);

// Makes FindNearestZip the screen heartbeat's lookup.
void InstallNearestZip();

}  // namespace dw
