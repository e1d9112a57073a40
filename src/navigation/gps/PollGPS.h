#pragma once
// Refreshes the GPS fix from the best source there is: the GPS server
// object, the map program's NMEA output while its link is up, or the NMEA
// receiver on the serial port "gpsport". Called on every refresh of the
// current screen and by the map screen's timer; it never waits for the
// receiver, it takes what the driver has queued.
#include <cstddef>

namespace dw {

// Unfinished text longer than this is no NMEA (a sentence is at most 82
// characters): the receiver runs at another speed. It is dropped.
inline constexpr size_t kMaxGpsBuffer = 4096;
// At most this much is read in one poll: all a receiver sends between two
// polls (several satellite systems come to 4.4 KB a second), while a flood
// cannot hold the loop.
inline constexpr int kGpsReadBytes = 64 * 1024;

void PollGPS();

}  // namespace dw
