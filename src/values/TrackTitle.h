#pragma once
// The title of what plays, as the "trackname" label shows it: the outside
// video player's window text, the built-in video's file name, the radio's
// frequency and preset name, the satellite channel's text, or the playing
// entry's title from the play list copy (fetched and kept the first time).
#include <string>

namespace dw {

// "" when nothing can be said (no player, a position outside the list).
std::string TrackTitle();

}  // namespace dw
