#pragma once
// The two files each satellite service keeps between power cycles: the
// channel cache (the last channel and the line-up) in the cache folder and
// the favourites lists in the config folder.
#include "radio/satellite/ChannelSide.h"

namespace dw {

// Reads both files into the side's favourites, last channel and channel
// table (the line-up only while the side's "usecache" setting is on).
void LoadSatelliteFiles(const ChannelSide& side);
// Writes both files whole, each replacing the old one at once; a failed
// write keeps the old file and says so in one "ERROR: " line.
void SaveSatelliteFiles(const ChannelSide& side);

// At most this many lists, and line-up entries, are read from a file.
inline constexpr size_t kSatelliteFileEntryCap = 32767;

}  // namespace dw
