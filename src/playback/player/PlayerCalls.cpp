/*
 * Reaches the program's one player adapter, either passing over its absence or raising on it.
 */
#include "playback/player/PlayerCalls.h"

#include <memory>
#include <stdexcept>

#include "shell/App.h"
#include "shell/Step.h"

namespace dw {

void WithPlayer(const std::function<void(PlayerAdapter&)>& call, std::string_view step) {
  const std::shared_ptr<PlayerAdapter> player = app().player.Player;
  if (player) Step(step, [&] { call(*player); });
}

PlayerAdapter& RequiredPlayer() {
  PlayerAdapter* player = app().player.Player.get();
  if (!player) throw std::runtime_error("no player");
  return *player;
}

void EmptyPlayer(std::string_view step) {
  // Two separate guarded calls, so a stop that fails still lets the list be emptied.
  WithPlayer([](PlayerAdapter& p) { p.StopTrack(); }, step);
  WithPlayer([](PlayerAdapter& p) { p.ClearPlaylist(); }, step);
}

}  // namespace dw
