#pragma once
// Where the media library's files are and loading them: main.dat and
// main.idx in the player's "plugins/ml/" folder under `winamppath` (through
// the drive map, any letter case). An empty `winamppath` means no library.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dw {

// The file of that name in the library folder as it is on disk; nullopt
// without `winamppath` or when it is not there.
std::optional<std::string> LibraryFile(std::string_view name);

// Loads both files into the shared library and empties its current set. A
// missing main.dat (or one too big to hold) keeps what was loaded before; a
// missing main.idx leaves the library without records.
void LoadLibraryDB();

// main.idx's modification time; nullopt when the file or its time cannot be
// read.
std::optional<std::filesystem::file_time_type> LibraryIndexTime();

}  // namespace dw
