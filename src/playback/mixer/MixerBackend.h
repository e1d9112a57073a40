#pragma once
// The sound card's playback mixer as the mixer table reads it: a master
// line (the speakers), its playback sources in the card's order, and
// controls addressed by id. The table logic (Mixer.h) sits above every back
// end: ALSA on a real card, a scriptable fake in tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dw {

// Component-type codes by which a line is told to be wave-out, line-in, CD
// and so on; they are what the first read's report prints, in hexadecimal.
namespace mixerkind {
inline constexpr uint32_t Speakers = 0x0004;
inline constexpr uint32_t LineIn = 0x1002;
inline constexpr uint32_t Synthesizer = 0x1004;
inline constexpr uint32_t CompactDisc = 0x1005;
inline constexpr uint32_t WaveOut = 0x1008;
inline constexpr uint32_t Auxiliary = 0x1009;
inline constexpr uint32_t Analog = 0x100A;
}  // namespace mixerkind

// One line as the device describes it. Control ids are the back end's own,
// never 0; 0 means the line has no such control.
struct MixerDeviceLine {
  std::string Name;
  uint32_t ComponentType = 0;
  int32_t Channels = 1;
  int32_t VolumeControl = 0;
  int32_t MuteControl = 0;
  // Only on the master line.
  int32_t TrebleControl = 0;
  int32_t BassControl = 0;
  int32_t OnOffControl = 0;
};

class MixerBackend {
 public:
  virtual ~MixerBackend() = default;

  // Brings the back end's view up to the device: pending change notices are
  // handled and the lines are read afresh, so changes made by other programs
  // show. False when the device can no longer be read.
  virtual bool Reload() = 0;
  // The master line; none when the device has no playback output.
  virtual std::optional<MixerDeviceLine> Master() = 0;
  virtual int32_t SourceCount() = 0;
  // Source k (0-based) in the device's order; none outside.
  virtual std::optional<MixerDeviceLine> Source(int32_t k) = 0;

  // A control's value per channel: volumes and tone 0 to 65535, a mute 1
  // when muted, an on/off 1 when on. None when the control is unknown or
  // the device refuses the read.
  virtual std::optional<std::vector<int32_t>> ReadControl(int32_t id) = 0;
  // One value per channel, or a single value for every channel. False when
  // the control is unknown or the device refuses the write.
  virtual bool WriteControl(int32_t id, const std::vector<int32_t>& values) = 0;
};

// Opens the mixer of a device name; none when it does not open, with why
// (when asked) in a few words.
using MixerBackendOpener = std::function<std::shared_ptr<MixerBackend>(const std::string& device, std::string* why)>;

}  // namespace dw
