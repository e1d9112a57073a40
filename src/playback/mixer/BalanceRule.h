#pragma once
// The balance between a stereo line's two channels, 0 to 100 with 50 the
// centre: below 50 the right channel is quieter, above 50 the left.
#include <cstdint>

namespace dw {

struct VolumeAndBalance {
  int32_t volume = 0;
  int16_t balance = 50;
  bool operator==(const VolumeAndBalance&) const = default;
};

struct ChannelVolumes {
  int32_t left = 0;
  int32_t right = 0;
  bool operator==(const ChannelVolumes&) const = default;
};

// The louder channel is the volume; the quieter one, as a share of it, the
// balance (halves to even). Silence reads as the centre.
VolumeAndBalance BalanceFromChannels(int32_t left, int32_t right);

// The inverse: the louder side gets the volume, the other side its share.
ChannelVolumes ChannelsFromBalance(int32_t volume, int16_t balance);

}  // namespace dw
