#pragma once
// A mixer device made up in memory for tests and for machines without a
// sound card: any number of sources, stereo or mono lines, lines without a
// volume or mute control, tone controls or none. Every write is recorded.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "playback/mixer/MixerBackend.h"

namespace dw {

class FakeMixerBackend : public MixerBackend {
 public:
  struct Line {
    std::string name;
    uint32_t componentType = 0;
    // The number of values is the number of channels.
    std::vector<int32_t> volume{0, 0};
    bool hasVolume = true;
    bool hasMute = true;
    int32_t mute = 0;
  };
  struct Write {
    int32_t control = 0;
    std::vector<int32_t> values;
    bool operator==(const Write&) const = default;
  };

  // A stereo "Master" with `sources` stereo sources named "Source 1" ...,
  // with or without treble and bass.
  static std::shared_ptr<FakeMixerBackend> WithSources(int sources, bool tone);

  // The device. lines[0] is the master; none at all: no playback output.
  std::vector<Line> lines;
  std::optional<int32_t> treble;
  std::optional<int32_t> bass;
  std::optional<int32_t> onOff;
  // Every successful WriteControl, in order.
  std::vector<Write> writes;
  int reloads = 0;
  // The device stops answering: every read and write fails.
  bool failing = false;
  // A coarse device: volumes written are rounded to the nearest of this
  // many steps over 0..65535, as a card with 32 steps does; 0 keeps them.
  int32_t volumeSteps = 0;

  // The ids this fake gives its controls.
  static int32_t VolumeId(int line) { return line * 8 + 1; }
  static int32_t MuteId(int line) { return line * 8 + 2; }
  static constexpr int32_t kTrebleId = 3;
  static constexpr int32_t kBassId = 4;
  static constexpr int32_t kOnOffId = 5;

  bool Reload() override;
  std::optional<MixerDeviceLine> Master() override;
  int32_t SourceCount() override;
  std::optional<MixerDeviceLine> Source(int32_t k) override;
  std::optional<std::vector<int32_t>> ReadControl(int32_t id) override;
  bool WriteControl(int32_t id, const std::vector<int32_t>& values) override;

 private:
  MixerDeviceLine Describe(size_t index) const;
  // The values a control id stands for; nullptr when unknown.
  std::vector<int32_t>* Values(int32_t id);
  std::vector<int32_t> scratch_;
};

}  // namespace dw
