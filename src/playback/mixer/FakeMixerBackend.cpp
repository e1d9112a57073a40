#include "playback/mixer/FakeMixerBackend.h"

#include <cmath>

namespace dw {

std::shared_ptr<FakeMixerBackend> FakeMixerBackend::WithSources(int sources, bool tone) {
  auto fake = std::make_shared<FakeMixerBackend>();
  fake->lines.push_back(Line{"Master", mixerkind::Speakers});
  for (int k = 1; k <= sources; ++k) fake->lines.push_back(Line{"Source " + std::to_string(k)});
  if (tone) {
    fake->treble = 32768;
    fake->bass = 32768;
  }
  return fake;
}

// The attempt is counted even when the device is failing.
bool FakeMixerBackend::Reload() {
  ++reloads;
  return !failing;
}

MixerDeviceLine FakeMixerBackend::Describe(size_t index) const {
  const Line& line = lines[index];
  MixerDeviceLine d;
  d.Name = line.name;
  d.ComponentType = line.componentType;
  d.Channels = static_cast<int32_t>(line.volume.size());
  const int i = static_cast<int>(index);
  if (line.hasVolume) d.VolumeControl = VolumeId(i);
  if (line.hasMute) d.MuteControl = MuteId(i);
  // Tone and on/off controls belong to the device as a whole, so they are reported on the master
  // line alone.
  if (index == 0) {
    if (treble) d.TrebleControl = kTrebleId;
    if (bass) d.BassControl = kBassId;
    if (onOff) d.OnOffControl = kOnOffId;
  }
  return d;
}

std::optional<MixerDeviceLine> FakeMixerBackend::Master() {
  if (failing || lines.empty()) return std::nullopt;
  return Describe(0);
}

// The master is not counted, and the count still answers while the device is failing.
int32_t FakeMixerBackend::SourceCount() {
  return lines.empty() ? 0 : static_cast<int32_t>(lines.size() - 1);
}

std::optional<MixerDeviceLine> FakeMixerBackend::Source(int32_t k) {
  if (failing || k < 0 || k >= SourceCount()) return std::nullopt;
  return Describe(static_cast<size_t>(k) + 1);
}

// A volume yields a pointer to the line's own values, so writing through it changes the line.
// Other controls yield scratch_, a copy that the next such call overwrites.
std::vector<int32_t>* FakeMixerBackend::Values(int32_t id) {
  auto single = [this](std::optional<int32_t>& value) -> std::vector<int32_t>* {
    if (!value) return nullptr;
    scratch_.assign(1, *value);
    return &scratch_;
  };
  if (id == kTrebleId) return single(treble);
  if (id == kBassId) return single(bass);
  if (id == kOnOffId) return single(onOff);
  if (id <= 0) return nullptr;
  const size_t index = static_cast<size_t>(id / 8);
  if (index >= lines.size()) return nullptr;
  Line& line = lines[index];
  if (id % 8 == 1 && line.hasVolume) return &line.volume;
  if (id % 8 == 2 && line.hasMute) {
    scratch_.assign(1, line.mute);
    return &scratch_;
  }
  return nullptr;
}

std::optional<std::vector<int32_t>> FakeMixerBackend::ReadControl(int32_t id) {
  if (failing) return std::nullopt;
  if (auto* values = Values(id)) return *values;
  return std::nullopt;
}

bool FakeMixerBackend::WriteControl(int32_t id, const std::vector<int32_t>& values) {
  if (failing || values.empty()) return false;
  std::vector<int32_t>* target = Values(id);
  if (!target) return false;
  // One value sets every channel; with more, channels and values pair up and any surplus on either
  // side is left alone.
  if (values.size() == 1) {
    for (int32_t& v : *target) v = values[0];
  } else {
    for (size_t c = 0; c < target->size() && c < values.size(); ++c) (*target)[c] = values[c];
  }
  // Only volume ids leave remainder 1, so tone and mute values stay unrounded. With 32 steps a
  // step is about 2114.03, and 10000 becomes step 5, stored as 10570.
  if (volumeSteps > 1 && id % 8 == 1) {
    const double step = 65535.0 / (volumeSteps - 1);
    for (int32_t& v : *target) v = static_cast<int32_t>(std::lround(std::lround(v / step) * step));
  }
  // Single-valued controls live outside the scratch copy.
  if (id == kTrebleId) treble = values[0];
  else if (id == kBassId) bass = values[0];
  else if (id == kOnOffId) onOff = values[0];
  else if (id % 8 == 2) lines[static_cast<size_t>(id / 8)].mute = values[0];
  // The record holds the values as requested, before any rounding.
  writes.push_back(Write{id, values});
  return true;
}

}  // namespace dw
