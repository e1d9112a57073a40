#pragma once
// What one NMEA line does to the fix: it is kept as the last of its kind,
// and an RMC or GGA line updates the values it carries. Each value is
// committed on its own and only when its field converts, so a damaged field
// costs only the value it feeds.
#include <string_view>

#include "platform/loop/Clock.h"

namespace dw {

struct GpsState;

// One line from "$" to its line feed (not included). A line not starting
// with "$" does nothing; a line whose "*hh" checksum does not match is
// dropped with a warning (at most one a minute). now times the warnings.
void ApplyNmeaLine(GpsState& gps, std::string_view line, platform::SteadyTime now);

}  // namespace dw
