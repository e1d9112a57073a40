#pragma once
// The handler shapes of forms and controls, and the numbers they carry:
// mouse buttons 1 left, 2 right, 4 middle; shift state 1 Shift, 2 Ctrl, 4 Alt
// added together; key codes are Windows virtual-key numbers.
#include <functional>

namespace dw::platform {

enum MouseButton : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftState : int { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };

// Button, shift state and the point in the receiver's own pixels.
using MouseHandler = std::function<void(int button, int shift, float x, float y)>;
// Setting keyCode to 0 keeps the key from going further.
using KeyHandler = std::function<void(int& keyCode, int shift)>;
// Setting keyAscii to 0 drops the character.
using CharHandler = std::function<void(int& keyAscii)>;
// Wheel steps (positive away from the user), shift state and point.
using WheelHandler = std::function<void(int delta, int shift, float x, float y)>;
using Handler = std::function<void()>;

}  // namespace dw::platform
