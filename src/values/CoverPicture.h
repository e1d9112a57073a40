#pragma once
// The cover picture of a playing track: a picture file next to the track,
// or in the folder above it.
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

// pattern matches the whole name: "*" any run of characters, "?" any one
// character, other characters compared without regard to ASCII case.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

}  // namespace dw
