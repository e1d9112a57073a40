#include "playback/Playlist.h"

#include <stdexcept>

#include "shell/App.h"

namespace dw {

// Reading the paths and titles from the player is not built yet; the arrays
// stay as they are.
void LoadPlaylistTitles(int32_t /*lines*/) { app().player.PlaylistStale = false; }

int32_t PlayingIndex() {
  auto& player = app().player.Player;
  if (!player) throw std::runtime_error("no player");
  return player->GetPlaylistPos();
}

const std::string& PlayingPath() {
  const int32_t i = PlayingIndex();
  const auto& paths = app().player.PlaylistPaths;
  if (i < 0 || static_cast<size_t>(i) >= paths.size()) throw std::runtime_error("no play list entry " + std::to_string(i));
  return paths[static_cast<size_t>(i)];
}

}  // namespace dw
