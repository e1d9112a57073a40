#pragma once
// The local clock's distance from UTC, in hours, from the system's time
// zone data: the zone file /etc/localtime names, or the TZ variable (a zone
// name under /usr/share/zoneinfo, or a rule such as "CET-1CEST"). Daylight
// saving counts: it is the offset of the given day's local noon.
#include <optional>
#include <string>

namespace dw {

// The offset of local noon on that date, fractional for zones such as
// +5:30. Reads the zone data anew (tzset) each call.
double UtcOffsetHoursAt(int year, int month, int day);

// Why TZ cannot be followed, or nothing when it can: TZ unset or empty,
// a rule (it holds a digit), an absolute path to a file, or the name of a
// file under /usr/share/zoneinfo. The C library reads any other name as
// UTC without a word.
std::optional<std::string> UnknownTimeZone(const char* tz);

}  // namespace dw
