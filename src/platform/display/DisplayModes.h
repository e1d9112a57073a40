#pragma once
// The display mode seam: read the current mode, ask for another.
namespace dw::platform {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;  // hertz
  bool operator==(const DisplayMode&) const = default;
};

class DisplayModes {
 public:
  virtual ~DisplayModes() = default;
  virtual DisplayMode CurrentMode() const = 0;
  // True when a mode of that size and depth (and rate, unless 0) was set.
  virtual bool SetMode(int width, int height, int bitsPerPixel, int refreshRate) = 0;
};

}  // namespace dw::platform
