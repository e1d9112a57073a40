#pragma once
// The pointer as the gesture tracker samples it: where it is on the main
// menu's area and whether it is held there (left button down, Shift up).
// Off the area it counts as released.
#include "draw/GestureTracker.h"

namespace dw {

class SkinForm;
namespace platform {
class InputRouter;
}

GestureInput ReadGestureInput(const platform::InputRouter& input, const SkinForm& menu);

}  // namespace dw
