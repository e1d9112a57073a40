#pragma once
// The fake player with a track whose length and position a test sets
// directly; every position it is sent is recorded as sent.
#include <vector>

#include "playback/FakePlayer.h"

namespace dw::test {

class SliderPlayer : public FakePlayer {
 public:
  int32_t length = 0;
  int32_t position = 0;
  std::vector<int32_t> seeks;

  int32_t GetTrackLength() override { return length; }
  int32_t GetTrackPosition() override { return position; }
  void SetTrackPosition(int32_t p) override {
    seeks.push_back(p);
    position = p;
  }
};

}  // namespace dw::test
