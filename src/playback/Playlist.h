#pragma once
// The play list as the screens show it.
#include <cstdint>
#include <string>

namespace dw {

// Rebuilds PlaylistPaths and PlaylistTitles from the player for a list that
// shows lines rows, and clears PlaylistStale.
void LoadPlaylistTitles(int32_t lines);

// The index of the playing entry; raises std::runtime_error when there is
// no player.
int32_t PlayingIndex();
// The playing entry's path; raises std::runtime_error when there is no
// player or the index names no path.
const std::string& PlayingPath();

}  // namespace dw
