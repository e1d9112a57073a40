#pragma once
// Display modes for tests and headless runs: a list of modes it offers, the
// current one, and a record of every SetMode asked.
#include <vector>

#include "platform/display/DisplayModes.h"

namespace dw::platform {

class FakeDisplayModes : public DisplayModes {
 public:
  // Offers current only unless more modes are given.
  explicit FakeDisplayModes(DisplayMode current, std::vector<DisplayMode> offered = {});

  DisplayMode CurrentMode() const override { return current_; }
  // Records the call; sets the first offered mode that matches.
  bool SetMode(int width, int height, int bitsPerPixel, int refreshRate) override;

  const std::vector<DisplayMode>& Calls() const { return calls_; }

 private:
  DisplayMode current_;
  std::vector<DisplayMode> offered_;
  std::vector<DisplayMode> calls_;
};

}  // namespace dw::platform
