#pragma once
// What one NMEA line does to the fix: it is kept as the last of its kind,
// and an RMC, GGA or GSA line updates the values it carries. Each value is
// committed on its own and only when its field converts, so a damaged field
// costs only the value it feeds.
//
// Weighing the kinds: while GGA came within the last 3 s its quality
// decides validity (1 to 6 a fix; 0, 7 manual input and 8 simulator none),
// else RMC's status ("A" a fix, "V" none); no fix is valid before a
// position was read. The position comes from RMC, from GGA only while no
// RMC comes. The satellites in use are those the GSA sentences of one
// receiver second list, GGA's count while no GSA comes.
#include <string_view>

#include "platform/loop/Clock.h"

namespace dw {

struct GpsState;

// One line up to its line feed (not included). The sentence is taken from
// its "$" (a doubled "$" or stray bytes before it do no harm), and a doubled
// carriage return at its end is one; a line without "$" does nothing. A
// line whose "*hh" checksum does not match is dropped with a warning (at
// most one a minute), and so is one without a checksum that lacks a field
// its kind's rules read (a line cut short). now times the warnings and the
// 3 s of the rules.
void ApplyNmeaLine(GpsState& gps, std::string_view line, platform::SteadyTime now);

}  // namespace dw
