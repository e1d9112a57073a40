#pragma once
// The cover picture of a playing track: a picture file next to the track,
// or in the folder above it.
#include <optional>
#include <string>

namespace dw {

// The first file (by name; hidden files included) matching pattern ("*" and
// "?", any letter case) in the folder of playingPath, else in its parent
// folder; "" when neither holds one. A path with neither a drive letter nor
// a leading "/" is taken on the drive of playerPath (its first two
// characters). Drive letters map through the setting `drivemap`. A pattern
// holding a "/" matches nothing.
std::string FindCoverPicture(const std::string& playingPath, const std::string& pattern,
                             const std::string& playerPath);

// The name (not the path) of the first file of folder whose name matches
// pattern; several matches: the first in case-insensitive name order, so the
// choice does not depend on the order the file system lists them in. Hidden
// files count, folders do not. nullopt when the folder cannot be read, holds
// no match, or the pattern is empty.
std::optional<std::string> FirstCoverFile(const std::string& folder, const std::string& pattern);

// pattern matches the whole name: "*" any run of characters, "?" any one
// character, other characters compared without regard to ASCII case.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

}  // namespace dw
