/*
 * Answers mode requests from a fixed list and logs each request, matched or not, so a caller can
 * check what was asked.
 */
#include "platform/display/FakeDisplayModes.h"

namespace dw::platform {

FakeDisplayModes::FakeDisplayModes(DisplayMode current, std::vector<DisplayMode> offered)
    : current_(current), offered_(std::move(offered)) {
  if (offered_.empty()) offered_.push_back(current_);
}

bool FakeDisplayModes::SetMode(int width, int height, int bitsPerPixel, int refreshRate) {
  calls_.push_back(DisplayMode{width, height, bitsPerPixel, refreshRate});
  for (const DisplayMode& m : offered_) {
    if (m.width == width && m.height == height && m.bitsPerPixel == bitsPerPixel &&
        (refreshRate == 0 || m.refreshRate == refreshRate)) {
      // Takes the offered entry, not the request: asking for rate 0 leaves the matched mode's real
      // rate in current_.
      current_ = m;
      return true;
    }
  }
  return false;
}

}  // namespace dw::platform
