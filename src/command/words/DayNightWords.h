#pragma once
// The day and night look by hand: "gamma", "lighting", "daygamma" and
// "nightgamma" switch the gamma ramp, the dimmer or an outside gamma
// program, or step the automatic gamma through held day, held night and
// automatic; "daynightskin", "dayskin" and "nightskin" switch the skin
// folder or step the automatic skin likewise; "daynightgammaskin" runs
// both. The verb "setgamma;red;green;blue" sets the ramp directly.
#include <string>

#include "command/StageResult.h"
#include "command/WordTable.h"
#include "shell/ScreenHandle.h"

namespace dw {

void RegisterDayNightWords(WordTable& ownWords);

StageResult SetGammaCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
