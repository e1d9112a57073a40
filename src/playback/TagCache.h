#pragma once
// tagcache.ini in the cache folder: the play list's titles kept across runs
// so that they need not be read from the files again while the player's
// play list file is unchanged. Line 1 the list file's modification time,
// line 2 the list's name, then one title per entry; CR LF line ends.
#include <cstdint>
#include <optional>
#include <string>

namespace dw {

// The time as line 1 holds it: UTC to the nanosecond,
// "2026-12-14 18:46:27.123456789".
std::string TagCacheTimeText(int64_t nanoseconds);
// The player's play list file's modification time as line 1 holds it;
// nullopt while the file is missing.
std::optional<std::string> PlaylistFileTimeText();

// Writes tagcache.ini anew from PlaylistName and PlaylistTitles. A file that
// cannot be written keeps the old one and logs one "ERROR: " line.
void SaveTagCache();

// When tagcache.ini was written for the play list file as it is now, takes
// PlaylistName and the titles of the existing entries from it; otherwise
// changes nothing.
void ApplyTagCache();

}  // namespace dw
