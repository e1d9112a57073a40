#pragma once
// Display modes on a real screen: the current mode as SDL reports it for the
// first display. Changing the mode needs XRandR and is not done yet.
#include "platform/display/DisplayModes.h"

namespace dw::platform {

class SdlDisplayModes : public DisplayModes {
 public:
  SdlDisplayModes();
  ~SdlDisplayModes() override;
  SdlDisplayModes(const SdlDisplayModes&) = delete;
  SdlDisplayModes& operator=(const SdlDisplayModes&) = delete;

  // All zero when SDL has no video.
  DisplayMode CurrentMode() const override;
  // Always false: setting a mode comes with the XRandR back end.
  bool SetMode(int width, int height, int bitsPerPixel, int refreshRate) override;

 private:
  bool video_ = false;
};

}  // namespace dw::platform
