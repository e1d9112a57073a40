#pragma once
// The player adapter: the object that drives the audio player. The playback
// subsystem makes one from the player setting; the rest of the program calls
// these members. Volumes are 0..255, equaliser and pre-amp levels 0..63 (a
// larger number is a lower gain).
#include <cstdint>

namespace dw {

class PlayerAdapter {
 public:
  virtual ~PlayerAdapter() = default;
  // Plays play list entry index (from 0); the player may change index.
  virtual void PlayItem(int32_t& index) = 0;
  // The index of the playing entry.
  virtual int32_t GetPlaylistPos() = 0;
  virtual int32_t GetVolume() = 0;
  virtual void SetVolume(int32_t volume) = 0;
  virtual int32_t GetEQ(double band) = 0;
  virtual void SetEQ(double band, int32_t level) = 0;
  virtual int32_t GetPreAmp() = 0;
  virtual void SetPreAmp(int32_t level) = 0;
  // The current track's length, and a position in the same unit.
  virtual int32_t GetTrackLength() = 0;
  virtual void SetTrackPosition(int32_t position) = 0;
  virtual bool EQEnabled() = 0;
  virtual void SetEQEnabled(bool on) = 0;
  virtual bool AutoEQ() = 0;
  virtual void SetAutoEQ(bool on) = 0;
  virtual void Repeat(bool on) = 0;
  virtual void Shuffle(bool on) = 0;
};

}  // namespace dw
