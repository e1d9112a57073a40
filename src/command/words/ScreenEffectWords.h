#pragma once
// Four short screen commands (result None unless said):
//  - "effect;n": the issuing screen's transition effect becomes n, rounded
//    to a whole number (halves to even); a field that is missing, not a
//    number or out of 16 bits changes nothing.
//  - "dimmer;+" / "dimmer;-": the dimmer level 10 darker (at most 85) or 10
//    lighter (at least 0); "dimmer;n" sets n as it is, unclamped. The level
//    is applied only while the current screen is on the desktop; a level
//    above 85 is kept but shows nothing.
//  - "setskin;folder": the skin folder becomes folder ("\" and drive letters
//    mapped, a final "/" added) and the command is rewritten to
//    "reloadskin" (Rerun), which loads it.
//  - "pluginmgr;text": the text goes to the plug-in manager with the
//    issuing screen.
#include <string>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult EffectCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult DimmerCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult SetSkinCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);
StageResult PluginMgrCommand(std::string& Cmd, ScreenHandle Screen, bool& Repeat);

}  // namespace dw
