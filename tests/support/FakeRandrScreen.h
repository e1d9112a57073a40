#pragma once
// An XRandR screen in memory: a list of modes, the CRTC's mode, the screen
// size, and every change asked in order. Modes in `refused` are not taken.
#include <set>
#include <string>
#include <vector>

#include "platform/display/RandrScreen.h"

namespace dw::test {

class FakeRandrScreen : public platform::RandrScreen {
 public:
  std::vector<platform::RandrMode> Modes() override { return modes; }
  int BitsPerPixel() override { return bitsPerPixel; }
  unsigned long CurrentModeId() override { return current; }
  void ScreenSize(int& w, int& h) override { w = width; h = height; }
  bool SetCrtc(const platform::RandrMode* mode) override {
    if (!mode) {
      calls.push_back("crtc off");
      current = 0;
      return true;
    }
    calls.push_back("crtc " + std::to_string(mode->id));
    // A CRTC larger than the screen is refused, as X does with BadMatch.
    if (refused.count(mode->id) || mode->width > width || mode->height > height) return false;
    current = mode->id;
    return true;
  }
  bool SetScreenSize(int w, int h) override {
    calls.push_back("screen " + std::to_string(w) + "x" + std::to_string(h));
    width = w;
    height = h;
    return true;
  }

  std::vector<platform::RandrMode> modes;
  int bitsPerPixel = 32;
  unsigned long current = 0;
  int width = 0;
  int height = 0;
  std::set<unsigned long> refused;
  std::vector<std::string> calls;
};

}  // namespace dw::test
