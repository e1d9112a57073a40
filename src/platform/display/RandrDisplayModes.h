#pragma once
// Display modes through XRandR: the modes of the primary output (or of the
// first connected output with a CRTC), tried in RandR order.
#include <memory>

#include "platform/display/DisplayModes.h"
#include "platform/display/RandrScreen.h"

namespace dw::platform {

class RandrDisplayModes : public DisplayModes {
 public:
  explicit RandrDisplayModes(std::unique_ptr<RandrScreen> screen) : screen_(std::move(screen)) {}

  DisplayMode CurrentMode() const override;
  // The first mode of that size, bits per pixel and rate (any rate for 0)
  // that the server accepts. False, with the display as it was, when none
  // matches or every change is refused.
  bool SetMode(int width, int height, int bitsPerPixel, int refreshRate) override;

 private:
  bool Apply(const RandrMode& mode);
  std::unique_ptr<RandrScreen> screen_;
};

}  // namespace dw::platform
