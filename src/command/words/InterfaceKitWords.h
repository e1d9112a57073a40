#pragma once
// "phidon;N" and "phidoff;N": the interface kit's digital output N (counted
// from 1) switched on or off; with 0, no number or no field, every output
// in turn from the first. Silent: without a kit, or for an output the kit
// does not have, nothing happens, and an output that fails to switch costs
// only itself. The bare words "phidon" and "phidoff" switch every output.
#include <string>

#include "command/WordTable.h"
#include "shell/ScreenHandle.h"

namespace dw {

StageResult PhidOnCommand(std::string& Cmd, ScreenHandle Screen, bool& repeat);
StageResult PhidOffCommand(std::string& Cmd, ScreenHandle Screen, bool& repeat);

// The bare words, in the one-word stage: the verb stage takes only texts
// with a ";".
void RegisterInterfaceKitWords(WordTable& simpleWords);

}  // namespace dw
