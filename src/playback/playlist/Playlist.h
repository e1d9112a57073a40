#pragma once
// The program's copy of the player's play list: a path and a display title
// for every entry, indexed as the player indexes them.
#include <cstdint>
#include <string>

namespace dw {

// Rebuilds PlaylistPaths and PlaylistTitles: from the player when it can
// list (titles from the player when it gives them, else from the tags of
// the first tagLines entries when `useid3` is on, the rest left empty for
// the play list to fill as they come into view), else from the player's
// play list file. Titles then come from tagcache.ini when it was written
// for the play list file as it is now. Clears PlaylistStale first and
// ForceFilePlaylist last; hands the titles to the voice control when
// `usevoicecontrol` is on.
void LoadPlaylistTitles(int32_t tagLines);

// The index of the playing entry; raises std::runtime_error when there is
// no player.
int32_t PlayingIndex();
// The playing entry's path; raises std::runtime_error when there is no
// player or the index names no path.
const std::string& PlayingPath();

}  // namespace dw
