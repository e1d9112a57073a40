#pragma once
// The wall clock from the receiver's time ("gpstime").
#include <ctime>
#include <optional>
#include <string_view>

namespace dw {

// The UTC moment of an RMC line's time (hhmmss, decimals ignored) and date
// (ddmmyy, years 2000 to 2099). None when either is not all digits where
// digits belong, or a part is out of range (day 32, day 30 of February,
// month 13, hour 24).
std::optional<std::time_t> RmcUtc(std::string_view time, std::string_view date);

// Sets the wall clock to utc when it differs from it in the date or the
// minute. A clock that cannot be set costs one warning a run.
void SetClockFromGps(std::time_t utc);

}  // namespace dw
