#pragma once
// The one-word commands of the player's equaliser: "winampeq" and
// "toggleeq" switch it on or off, "autoeq" switches its automatic mode,
// "saveeq" keeps the equaliser for the playing file and "savedefaulteq" as
// the player's default. The screens' equaliser indicators toggle through the
// same two bodies.
#include "command/WordTable.h"

namespace dw {

// Each negates the player's switch; nothing without a player.
void ToggleEQEnabled();
void ToggleAutoEQ();

void RegisterEqualizerWords(WordTable& words);
// Puts the two toggles where a touch on an indicator calls them.
void InstallEqualizerServices();

}  // namespace dw
