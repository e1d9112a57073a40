#pragma once
// Calls on the player adapter, for the words, labels and steps that drive
// or read it.
#include <functional>
#include <string_view>

#include "playback/player/PlayerAdapter.h"

namespace dw {

// Calls the player adapter under the step guard: nothing without one, and a
// failing call costs only itself. The adapter is held for the call, so a
// call that replaces it does not pull it away underneath. A failure is
// logged under step, the name of the work the call belongs to.
void WithPlayer(const std::function<void(PlayerAdapter&)>& call, std::string_view step = "Player");

// The player adapter; raises std::runtime_error when there is none, so the
// step that needs it ends there.
PlayerAdapter& RequiredPlayer();

// Stops the player and empties its list. The player writes its play list
// file whenever its list changes, so a caller that writes that file and then
// has the player read it empties the player first: emptied afterwards, the
// player would write the file empty before reading it back.
void EmptyPlayer(std::string_view step = "Player");

}  // namespace dw
