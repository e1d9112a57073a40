#pragma once
// Restarting the TV card before TV starts: a program named devcon.exe (any
// letter case) in the program folder, with `resettv` naming the card, is
// run as "devcon.exe restart <resettv>" while the player is shut down. Any
// program or script of that name does: a USB re-bind, a driver reload.
#include <chrono>
#include <optional>
#include <string>

namespace dw {

// How long TV mode waits for the restart; past it the program runs on.
inline constexpr std::chrono::seconds kTvCardRestartWait{30};

// The executable devcon.exe of the program folder; none when there is none.
std::optional<std::string> TvCardRestartProgram();

// When `resettv` is set and the program is there: the player shut down
// ("Player DID NOT close for TV Card Reset!" when it still runs), the program
// started with the arguments "restart" and `resettv` (no shell) and waited
// for at most kTvCardRestartWait while the loop runs on, then the player
// started again. Otherwise nothing happens.
void RestartTvCard();

}  // namespace dw
