/*
 * Brightens or darkens the screen per colour channel. SetGamma starts from the ramp SaveGamma
 * stored, not from the current one, so repeated calls do not add up. Until SaveGamma has
 * succeeded, SetGamma and RestoreGamma do nothing.
 */
#include "shell/Gamma.h"
#include "shell/SystemState.h"

#include <algorithm>
#include <cmath>

#include "shell/App.h"
#include "shell/Numbers.h"

namespace dw {
namespace {

uint16_t Entry(uint16_t v, int p) {
  // Negative p scales towards 0, positive p towards 65535: for v = 20000, -50 gives 10000 and 50
  // gives 42767.5, rounded to 42768.
  double value = v;
  if (p < 0) value = (100.0 - std::abs(p)) * v / 100.0;
  if (p > 0) value = 65535.0 - (100.0 - p) * (65535.0 - v) / 100.0;
  const double rounded = num::RoundHalfEven(value).value_or(0);
  return static_cast<uint16_t>(std::clamp(rounded, 0.0, 65535.0));
}

// Arguments count half percents: 25 gives 12.5, which rounds to the even 12.
int Percent(int16_t argument) { return static_cast<int>(num::RoundHalfEven(argument / 2.0).value_or(0)); }

}  // namespace

platform::GammaRamp GammaRampFor(const platform::GammaRamp& saved, int16_t red, int16_t green, int16_t blue) {
  const int percent[3] = {Percent(red), Percent(green), Percent(blue)};
  platform::GammaRamp work{};
  // Each channel takes 256 entries in a row, so i / 256 picks its percentage.
  for (size_t i = 0; i < work.size(); ++i) work[i] = Entry(saved[i], percent[i / 256]);
  return work;
}

void SaveGamma() {
  SystemState& s = systemState();
  s.GammaSaved = false;
  if (!s.gamma) return;
  const auto ramp = s.gamma->Read();
  if (!ramp || std::all_of(ramp->begin(), ramp->end(), [](uint16_t v) { return v == 0; })) return;
  s.SavedGammaRamp = *ramp;
  s.GammaSaved = true;
}

void RestoreGamma() {
  SystemState& s = systemState();
  if (s.gamma && s.GammaSaved) s.gamma->Write(s.SavedGammaRamp);
}

void SetGamma(int16_t red, int16_t green, int16_t blue) {
  SystemState& s = systemState();
  if (!s.gamma || !s.GammaSaved) return;
  s.WorkGammaRamp = GammaRampFor(s.SavedGammaRamp, red, green, blue);
  s.gamma->Write(s.WorkGammaRamp);
}

}  // namespace dw
