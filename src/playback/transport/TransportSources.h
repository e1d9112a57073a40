#pragma once
// What every player word shares: the tests of which source plays, tried in
// the order the words try them (the outside video player, the built-in
// video, XM, Sirius, the FM/AM radio, then the music player), and the steps
// they end with. Every call on a device runs under the step guard: a
// missing player, receiver, movie or window loses only that step.
#include <functional>
#include <string>

#include "command/StageResult.h"
#include "playback/player/PlayerAdapter.h"
#include "playback/player/PlayerCalls.h"
#include "shell/ScreenHandle.h"

namespace dw {

class TouchList;

namespace transport {

// The outside video player's window noted when the command started; 0 when
// no such player shows video.
uint64_t OutsidePlayerWindow();
// Video plays in the built-in player: "builtinvideo" is on and video is the
// source.
bool BuiltInVideo();

// The adapter's state text; "" without an adapter.
std::string PlayerStatus();

// The issuing screen's play list while the screen shows one, else nullptr.
TouchList* PlayList(const ScreenHandle& screen);

// The video screen's controls were used: their windows are found again and
// their idle counter starts over.
void VideoControlsUsed();

// Sends a key to the outside video player's window (brought to the front
// first when toFront) and lets the key be handled.
void KeyToPlayerWindow(uint64_t window, int virtualKey, bool toFront);
// The same for the outside player noted when the command started.
void KeyToOutsidePlayer(int virtualKey, bool toFront);
// The issuing screen's window back in front of the outside player.
void ScreenToFront(const ScreenHandle& screen);

// The word's end with a refresh of the issuing screen.
StageResult Refreshed(const ScreenHandle& screen);

}  // namespace transport
}  // namespace dw
