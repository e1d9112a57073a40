#pragma once
// The display's gamma ramp: 256 entries of red, then green, then blue.
#include <array>
#include <cstdint>
#include <optional>

namespace dw::platform {

using GammaRamp = std::array<uint16_t, 3 * 256>;

class GammaDevice {
 public:
  virtual ~GammaDevice() = default;
  // nullopt when the display does not answer.
  virtual std::optional<GammaRamp> Read() = 0;
  // False when the display refused it.
  virtual bool Write(const GammaRamp& ramp) = 0;
};

}  // namespace dw::platform
