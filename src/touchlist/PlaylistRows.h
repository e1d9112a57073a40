#pragma once
// The rows of an M3U playlist: one "SNG" row per entry in file order, with
// the title of an "#EXTINF" line before it as display text. Other lines
// starting with "#" are comments; blank lines are no entries. Entries keep
// their text, with "\" and drive letters mapped.
#include <optional>
#include <string>
#include <vector>

namespace dw {

// nullopt when the file cannot be read.
std::optional<std::vector<std::string>> PlaylistRows(const std::string& file);

}  // namespace dw
