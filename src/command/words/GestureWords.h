#pragma once
// "gestureson" and "gesturesoff": the gesture tracker on and off, when
// gestures are used at all.
#include "command/WordTable.h"

namespace dw {

void RegisterGestureWords(WordTable& words);

}  // namespace dw
