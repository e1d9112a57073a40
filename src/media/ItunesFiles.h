#pragma once
// Where the iPod's database is and loading it: `ipoddrive` &
// ":\iPod_Control\iTunes\iTunesDB", through the drive map and in any letter
// case. An empty `ipoddrive` means no iPod.
#include <filesystem>
#include <optional>
#include <string>

namespace dw {

// The database file as it is on disk; nullopt without `ipoddrive` or when
// it is not there (or its folder cannot be read).
std::optional<std::string> ItunesDBFile();

// Loads the database into the shared reader; its track set stays. A missing
// file, or one over 512 MiB, keeps what was loaded before.
void LoadItunesDB();

// The database's modification time; nullopt when it cannot be read.
std::optional<std::filesystem::file_time_type> ItunesDBTime();

}  // namespace dw
