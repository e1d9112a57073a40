#pragma once
// A player adapter that only answers where it is in the play list.
#include "playback/PlayerAdapter.h"

namespace dw::test {

class FakePlayer : public PlayerAdapter {
 public:
  explicit FakePlayer(int32_t playing) : playing_(playing) {}

  void PlayItem(int32_t& index) override { playing_ = index; }
  int32_t GetPlaylistPos() override { return playing_; }
  int32_t GetVolume() override { return 0; }
  void SetVolume(int32_t) override {}
  int32_t GetEQ(double) override { return 0; }
  void SetEQ(double, int32_t) override {}
  int32_t GetPreAmp() override { return 0; }
  void SetPreAmp(int32_t) override {}
  int32_t GetTrackLength() override { return 0; }
  void SetTrackPosition(int32_t) override {}
  bool EQEnabled() override { return false; }
  void SetEQEnabled(bool) override {}
  bool AutoEQ() override { return false; }
  void SetAutoEQ(bool) override {}
  void Repeat(bool) override {}
  void Shuffle(bool) override {}

 private:
  int32_t playing_;
};

}  // namespace dw::test
