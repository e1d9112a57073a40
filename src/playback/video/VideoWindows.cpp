/*
 * Looks the handle up on the desktop afresh at each call; an empty handle or absent runtime gives
 * nullptr, which reads as not visible.
 */
#include "playback/video/VideoWindows.h"

#include <chrono>

#include "platform/Runtime.h"
#include "platform/forms/Form.h"
#include "shell/App.h"

namespace dw {

platform::Form* VideoWindowOf(platform::FormHandle handle) {
  if (!handle || !app().runtime) return nullptr;
  return app().runtime->GetDesktop().Get(handle);
}

bool VideoWindowVisible(platform::FormHandle handle) {
  const platform::Form* form = VideoWindowOf(handle);
  return form && form->Visible();
}

int64_t VideoClockMs() {
  using namespace std::chrono;
  // duration_cast cuts towards zero: 1.9 ms counts as 1.
  return duration_cast<milliseconds>(app().runtime->GetClock().Now().time_since_epoch()).count();
}

}  // namespace dw
