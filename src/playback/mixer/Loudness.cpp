#include "playback/mixer/Loudness.h"

#include <algorithm>
#include <cmath>

#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {
namespace {

// One whole range of the player's band scale, in units.
constexpr double kBandRange = 64;

double Factor(int32_t volume, const DynEQValues& eq) {
  const double p = std::trunc(volume / 655.0);
  if (p >= eq.maxvol) return 0;
  if (p > eq.minvol) return (eq.maxvol - p) / (eq.maxvol - eq.minvol);
  return 1;
}

// The band as the user set it, without our boost. When the player still
// holds what we wrote, our own record is taken: the player keeps its bands
// within 0 to 63, so adding the boost back to a clamped value would move
// the user's setting for good. When the band was changed meanwhile, the
// change counts as made on the boosted band.
int32_t UserBand(int32_t now, const LoudnessBand& band) {
  if (band.written && *band.written == now) return band.base;
  return now + num::ToInt32(band.applied * kBandRange).value_or(0);
}

}  // namespace

void ApplyLoudness(int32_t volume) {
  PlayerAdapter* player = app().player.Player.get();
  if (!player) return;
  const DynEQValues& eq = app().startup.DynEQ;
  const double factor = Factor(volume, eq);
  auto& bands = app().mixer.Loudness;
  for (int b = 0; b < 10; ++b) {
    Step("ApplyLoudness", [&] {
      LoudnessBand& band = bands[static_cast<size_t>(b)];
      const int32_t base = UserBand(player->GetEQ(b), band);
      const double applied = factor * eq.EqBoostTable[static_cast<size_t>(b)] / 100;
      auto boost = num::ToInt32(applied * kBandRange);
      if (!boost) return;  // a boost too large to apply leaves the band
      const int32_t value = std::clamp<int64_t>(static_cast<int64_t>(base) - *boost, 0, 63);
      player->SetEQ(b, value);
      band = LoudnessBand{applied, base, value};
    });
  }
}

}  // namespace dw
