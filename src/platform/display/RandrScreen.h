#pragma once
// The part of an XRandR screen a mode change uses: the modes of one output
// and its CRTC, and the screen size. The X back end talks to the server; a
// fake list stands in for it in tests.
#include <cstdint>
#include <vector>

namespace dw::platform {

struct RandrMode {
  unsigned long id = 0;
  int width = 0;
  int height = 0;
  unsigned long dotClock = 0;  // Hz
  unsigned hTotal = 0;
  unsigned vTotal = 0;
};

// Dot clock / (hTotal x vTotal), rounded; 0 when the totals are 0.
int RefreshRate(const RandrMode& mode);

class RandrScreen {
 public:
  virtual ~RandrScreen() = default;
  // The output's modes in RandR order; empty when there is no output.
  virtual std::vector<RandrMode> Modes() = 0;
  // The bits per pixel of the root window's depth (X cannot change them).
  virtual int BitsPerPixel() = 0;
  // The id of the mode the CRTC shows, 0 when it is off or unknown.
  virtual unsigned long CurrentModeId() = 0;
  virtual void ScreenSize(int& width, int& height) = 0;
  // Shows the mode on the output's CRTC, or switches the CRTC off for
  // nullptr. False when the server refused.
  virtual bool SetCrtc(const RandrMode* mode) = 0;
  virtual bool SetScreenSize(int width, int height) = 0;
};

}  // namespace dw::platform
