#pragma once
// An FM/AM tuner the radio drives directly (the radio card, the card family
// with RDS and the USB radio back ends all come down to one of these).
// Frequencies cross this seam in Hz; the radio's own units (FM in 10 kHz,
// AM in kHz) are converted at the radio's side.
//
// A device that is not open does nothing: every call is ignored and every
// question answers 0 or false, as when the tuner's library is missing.
#include <linux/videodev2.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace dw {

class RadioDevice {
 public:
  virtual ~RadioDevice() = default;

  // Opens the tuner and makes it audible; false when there is none.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Tunes; false when the tuner refuses the frequency.
  virtual bool SetFrequency(int64_t hz) = 0;
  virtual int64_t Frequency() = 0;
  // Seeks from the tuned frequency for the next station whose signal
  // reaches threshold (0 to 65535) and stays there; without one it stops at
  // the band's end. Answers the frequency it stopped on.
  virtual int64_t Seek(bool up, int32_t threshold) = 0;

  virtual void SetMute(bool mute) = 0;
  // The tuner's own mute as it stands; none when it has no mute control
  // (or is not open).
  virtual std::optional<bool> MuteState() { return std::nullopt; }
  // The tuner's own volume control: its range and setting; none when it
  // has no such control (or is not open). SetVolume keeps within the range.
  struct VolumeControl {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t value = 0;
  };
  virtual std::optional<VolumeControl> VolumeSetting() { return std::nullopt; }
  virtual void SetVolume(int32_t /*value*/) {}
  virtual void SetMono(bool mono) = 0;
  virtual bool Stereo() = 0;
  // 0 to 65535.
  virtual int32_t Signal() = 0;
  // Resets the device on its bus (the card reset); false when it could not.
  virtual bool Reset() = 0;

  // RDS blocks as the kernel delivers them, called from the event loop.
  using RdsBlocks = std::function<void(std::span<const v4l2_rds_data> blocks)>;
  virtual void SetRdsCallback(RdsBlocks onBlocks) = 0;
  // Forgets the blocks read but not yet delivered (a part of one, and what
  // waits in the device) when the decoder starts over on a new frequency.
  virtual void DropRdsBlocks() {}
};

// The radio's frequency units to Hz and back: FM (above 1710) in 10 kHz,
// AM in kHz. A frequency that is no radio unit answers 0.
int64_t RadioUnitsToHz(int32_t units);
int32_t HzToRadioUnits(int64_t hz);

}  // namespace dw
