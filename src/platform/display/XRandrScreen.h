#pragma once
// The XRandR screen of an X connection: the primary output, or with none
// (as on Xvfb) the first connected output that has a CRTC.
#include <memory>

#include "platform/display/RandrScreen.h"

struct _XDisplay;

namespace dw::platform {

class XRandrScreen : public RandrScreen {
 public:
  // nullptr when the server has no RandR or no usable output.
  static std::unique_ptr<XRandrScreen> Open(_XDisplay* display);

  std::vector<RandrMode> Modes() override;
  int BitsPerPixel() override;
  unsigned long CurrentModeId() override;
  void ScreenSize(int& width, int& height) override;
  bool SetCrtc(const RandrMode* mode) override;
  bool SetScreenSize(int width, int height) override;

 private:
  XRandrScreen(_XDisplay* display, unsigned long output, unsigned long crtc)
      : display_(display), output_(output), crtc_(crtc) {}
  _XDisplay* display_;
  unsigned long output_;
  unsigned long crtc_;
};

}  // namespace dw::platform
