#pragma once
// What the video's own forms (the video form, the DVD backdrop, the caption)
// share: finding their window on the desktop through its handle, and the
// loop clock their idle timers count with.
#include <cstdint>

#include "platform/forms/FormHandle.h"

namespace dw {

namespace platform {
class Form;
}  // namespace platform

// The loaded form of the handle; none before it is loaded, after it is
// unloaded, or without a runtime.
platform::Form* VideoWindowOf(platform::FormHandle handle);
bool VideoWindowVisible(platform::FormHandle handle);

// The loop clock's time in milliseconds (a runtime is required).
int64_t VideoClockMs();

}  // namespace dw
