#pragma once
// The ";" commands that set, step and mute the player's volume, pre-amp and
// equaliser bands, the balance and the mixer lines:
//   setbalance;b           the balance (not bounded), written with the master
//   setvol;target;v        FREQn, PREAMP, PLAYER/WINAMP on the player's own
//                          scale; TREBLE, BASS, MASTER or a line name in
//                          percent of the mixer scale
//   setvolume;name;v       a mixer line on the mixer scale (0 to 65535)
//   vol+;target[;s]        one step up or down (the verb's fourth character
//   vol-;target[;s]        says which) of BALANCE, PLAYER/WINAMP, PREAMP,
//                          FREQ1 to FREQ10, TREBLE, BASS, MASTER or a line
//   mute;name              the mute toggle of a mixer line
// Targets are compared in any case; numbers are the leading number of their
// field. Values are stored as given: only the device keeps to its range.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult SetBalanceCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult SetVolCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult SetVolumeCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
// "vol+;" and "vol-;": the issuing screen is refreshed whatever the target.
StageResult VolumeStepCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult MuteLineCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

// Refreshes the issuing screen (nothing while no refresh is installed or the
// screen is gone).
void RefreshIssuingScreen(const ScreenHandle& screen);

}  // namespace dw
