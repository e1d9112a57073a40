#pragma once
// The gamma ramp of every CRTC of the X screen through XRandR. The ramp is
// read from the first CRTC that has one; it is written to all of them, each
// resampled to its own size from the 256 entries.
#include <memory>
#include <vector>

#include "platform/display/GammaDevice.h"

struct _XDisplay;

namespace dw::platform {

class XRandrGamma : public GammaDevice {
 public:
  explicit XRandrGamma(_XDisplay* display) : display_(display) {}
  std::optional<GammaRamp> Read() override;
  bool Write(const GammaRamp& ramp) override;

 private:
  _XDisplay* display_;
};

// The gamma of the shared X connection; nullptr without X or RandR.
std::unique_ptr<GammaDevice> OpenXGamma();

// One channel of n entries from 256 (linear between neighbours), and back.
std::vector<uint16_t> ResampleChannel(const uint16_t* from, size_t fromSize, size_t toSize);

}  // namespace dw::platform
