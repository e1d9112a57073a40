#pragma once
// Calls on the player adapter, for the words, labels and steps that drive
// or read it.
#include <functional>

#include "playback/PlayerAdapter.h"

namespace dw {

// Calls the player adapter under the step guard: nothing without one, and a
// failing call costs only itself. The adapter is held for the call, so a
// call that replaces it does not pull it away underneath.
void WithPlayer(const std::function<void(PlayerAdapter&)>& call);

// The player adapter; raises std::runtime_error when there is none, so the
// step that needs it ends there.
PlayerAdapter& RequiredPlayer();

}  // namespace dw
