#pragma once
// Reading the text files the lists are filled from (browse.dwl, playlists,
// list files): UTF-8, else Windows-1252; lines end at CR LF, CR or LF; a
// leading UTF-8 byte-order mark, which playlist writers often put first, is
// dropped so that the first line reads as written.
#include <optional>
#include <string>
#include <vector>

namespace dw {

// nullopt when the file cannot be read (missing, a folder, no permission).
std::optional<std::vector<std::string>> ReadListLines(const std::string& path);

}  // namespace dw
