#pragma once
// "locate": with a valid GPS fix, the nearest place of the ZIP table
// becomes the current town, state, county and ZIP code at once, instead of
// at the heartbeat's next capture.
#include "command/WordTable.h"

namespace dw {

void RegisterLocateWord(WordTable& ownWords);

}  // namespace dw
