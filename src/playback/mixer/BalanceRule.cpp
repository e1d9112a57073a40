/*
 * Converts between a pair of channel volumes and one volume with a balance, using the louder
 * channel as the reference in both directions.
 */
#include "playback/mixer/BalanceRule.h"

#include "shell/Numbers.h"

namespace dw {
namespace {

int32_t Rounded(double value) { return num::ToInt32(value).value_or(0); }

}  // namespace

VolumeAndBalance BalanceFromChannels(int32_t left, int32_t right) {
  VolumeAndBalance out;
  if (left >= right) {
    out.volume = left;
    // A silent left channel takes the centre here, which also avoids dividing by zero.
    const double balance = left < 1 ? 50.0 : static_cast<double>(right) * 50.0 / left;
    out.balance = static_cast<int16_t>(Rounded(balance));
  } else {
    out.volume = right;
    // Left 20000 and right 40000 give 100 - 25 = 75, which ChannelsFromBalance turns back into
    // 20000 and 40000.
    out.balance = static_cast<int16_t>(Rounded(100.0 - static_cast<double>(left) * 50.0 / right));
  }
  return out;
}

ChannelVolumes ChannelsFromBalance(int32_t volume, int16_t balance) {
  ChannelVolumes out{volume, volume};
  if (balance > 50) out.left = Rounded(static_cast<double>(volume) * (100 - balance) / 50.0);
  else if (balance < 50) out.right = Rounded(static_cast<double>(volume) * balance / 50.0);
  return out;
}

}  // namespace dw
