#pragma once
// A display gamma ramp in memory: reads what it holds, keeps what is written.
#include <optional>
#include <vector>

#include "platform/display/GammaDevice.h"

namespace dw::test {

class FakeGammaDevice : public platform::GammaDevice {
 public:
  explicit FakeGammaDevice(platform::GammaRamp ramp) : ramp(ramp) {}
  // The ramp i x 257 in every channel.
  static platform::GammaRamp Identity() {
    platform::GammaRamp r{};
    for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint16_t>((i % 256) * 257);
    return r;
  }
  std::optional<platform::GammaRamp> Read() override {
    if (failing) return std::nullopt;
    return ramp;
  }
  bool Write(const platform::GammaRamp& r) override {
    ramp = r;
    ++writes;
    return true;
  }

  platform::GammaRamp ramp;
  int writes = 0;
  bool failing = false;
};

}  // namespace dw::test
