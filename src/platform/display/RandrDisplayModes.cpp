/*
 * Reads and changes modes through a RandrScreen. SetMode filters the screen's modes and hands each
 * match to Apply, which does the switch or rolls it back, so the next candidate starts from the
 * old setup.
 */
#include "platform/display/RandrDisplayModes.h"

#include <cmath>

namespace dw::platform {

int RefreshRate(const RandrMode& mode) {
  const double frame = static_cast<double>(mode.hTotal) * static_cast<double>(mode.vTotal);
  if (frame <= 0) return 0;
  // For example, 148500000 Hz over 2200 x 1125 gives 60.
  return static_cast<int>(std::lround(static_cast<double>(mode.dotClock) / frame));
}

DisplayMode RandrDisplayModes::CurrentMode() const {
  const unsigned long id = screen_->CurrentModeId();
  for (const RandrMode& m : screen_->Modes())
    if (m.id == id) return DisplayMode{m.width, m.height, screen_->BitsPerPixel(), RefreshRate(m)};
  // With the CRTC off or its mode not listed, the screen size stands in and the rate is 0.
  int w = 0, h = 0;
  screen_->ScreenSize(w, h);
  return DisplayMode{w, h, screen_->BitsPerPixel(), 0};
}

bool RandrDisplayModes::SetMode(int width, int height, int bitsPerPixel, int refreshRate) {
  if (bitsPerPixel != screen_->BitsPerPixel()) return false;
  for (const RandrMode& m : screen_->Modes()) {
    if (m.width != width || m.height != height) continue;
    if (refreshRate != 0 && RefreshRate(m) != refreshRate) continue;
    // A refused mode does not end the search; a later one of the same size may be accepted.
    if (Apply(m)) return true;
  }
  return false;
}

// A CRTC must fit inside the screen at every step, so a new size goes with
// the CRTC switched off, and a refused mode brings the old size back.
bool RandrDisplayModes::Apply(const RandrMode& mode) {
  int oldW = 0, oldH = 0;
  screen_->ScreenSize(oldW, oldH);
  if (oldW == mode.width && oldH == mode.height) return screen_->SetCrtc(&mode);
  const unsigned long oldId = screen_->CurrentModeId();
  // Stays at id 0 if no listed mode was showing, and the rollback then leaves the CRTC off.
  RandrMode old;
  for (const RandrMode& m : screen_->Modes())
    if (m.id == oldId) old = m;
  if (!screen_->SetCrtc(nullptr)) return false;
  if (screen_->SetScreenSize(mode.width, mode.height) && screen_->SetCrtc(&mode)) return true;
  screen_->SetScreenSize(oldW, oldH);
  if (old.id != 0) screen_->SetCrtc(&old);
  return false;
}

}  // namespace dw::platform
