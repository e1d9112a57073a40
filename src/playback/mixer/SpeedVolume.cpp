#include "playback/mixer/SpeedVolume.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "playback/mixer/Mixer.h"
#include "playback/mixer/MixerVariables.h"
#include "playback/mixer/VolumeStep.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"

namespace dw {
namespace {

// 100 percent on the mixer scale: the "line" and "curve" rules count 655
// to a percent, the rest 655.35.
constexpr double kRulePercent = 655;
constexpr double kPercent = 655.35;
// 50 mph in knots.
constexpr double kFiftyMph = 43.44;

double GPSSpeed() { return app().navigation.gps.GPSSpeed; }

// A wrong setting is written once, not on every refresh.
void Warn(const std::string& text) {
  MixerState& s = app().mixer;
  if (s.SpeedWarning == text) return;
  s.SpeedWarning = text;
  WriteDebugLog(text);
}

std::optional<double> Setting(const char* key) {
  auto value = VariableNumber(key);
  if (!value) Warn(std::string("WARNING! SpeedVol: ") + key + " is no number: " +
                   app().shell.Variables.Get(key).value_or(""));
  return value;
}

// The speed in the user's unit: km/h, or mph when "isunits" is off.
double UserSpeed() {
  const bool metric = VariableSwitch("isunits").value_or(true);
  return GPSSpeed() * (metric ? 1.852 : 1.150779);
}

std::optional<int32_t> RulePercentToVolume(double percent) {
  auto whole = num::RoundHalfEven(percent);
  if (!whole) return std::nullopt;
  return num::ToInt32(*whole * kRulePercent);
}

std::optional<int32_t> LineRule(double speed) {
  auto vola = Setting("speedattvola");
  auto volb = Setting("speedattvolb");
  auto speeda = Setting("speedattspeeda");
  auto speedb = Setting("speedattspeedb");
  if (!vola || !volb || !speeda || !speedb) return std::nullopt;
  // Equal speeds give no slope: the volume stays at the first one's.
  const double slope = *speedb == *speeda ? 0 : (*volb - *vola) / (*speedb - *speeda);
  return RulePercentToVolume(*vola + slope * (speed - *speeda));
}

std::optional<int32_t> CurveRule(double speed) {
  auto zero = Setting("speedattvolzero");
  if (!zero) return std::nullopt;
  const double factor = speed == 0 ? 1 : std::pow(speed, -speed);
  return RulePercentToVolume(100 - (100 - *zero) * factor);
}

// None while the rule still waits after the user's own change (the wait is
// counted down here) or when a setting is no number.
std::optional<int32_t> GainRule(double speed, int32_t old) {
  VariableStore& vars = app().shell.Variables;
  if (auto delay = vars.Get("speedattdelay"); delay && *delay != "0") {
    // Counts down to "0" and stops there, whatever the text held.
    const double next = num::LeadingNumber(*delay) - 1;
    vars.Set("speedattdelay", NumberText(next > 0 ? next : 0));
    return std::nullopt;
  }
  auto gain = Setting("speedattgainat50mph");
  if (!gain) return std::nullopt;
  auto target = num::ToInt32(app().startup.BaseVol + *gain * kPercent * GPSSpeed() / kFiftyMph);
  if (!target) return std::nullopt;
  // Below walking pace the rule may lower the volume but never raise it.
  if (speed < 2 && *target > old) return old;
  return target;
}

int32_t LimitStep(int32_t target, int32_t old) {
  auto maxStep = Setting("speedattmaxstep");
  if (!maxStep || old < 1) return target;
  const double m = *maxStep * kPercent;
  if (std::abs(static_cast<double>(target) - old) <= m) return target;
  return num::ToInt32(target > old ? old + m : old - m).value_or(target);
}

}  // namespace

void UpdateSpeedVolume() {
  const double speed = UserSpeed();
  const int32_t master = MasterPosition();
  const int32_t old = GetSourceVolume(master).value_or(0);
  const std::string mode = app().shell.Variables.Get("speedattmode").value_or("");

  std::optional<int32_t> target;
  if (mode == "line") {
    target = LineRule(speed);
  } else if (mode == "curve") {
    target = CurveRule(speed);
  } else if (mode == "gain") {
    target = GainRule(speed, old);
  } else {
    // An unknown rule turns the volume down (the step limit still holds).
    Warn("WARNING! SpeedVol: unknown speedattmode " + mode);
    target = 0;
  }
  if (!target) return;

  int32_t volume = LimitStep(*target, old);
  if (volume < 300) volume = 0;
  if (volume > 65535) volume = 65535;
  WriteDebugLog("SpeedVol Mode=" + mode + " OldVol=" + std::to_string(old) + " NewVol=" + std::to_string(volume) +
                " Speed=" + NumberText(speed) + " BaseVol=" + std::to_string(app().startup.BaseVol));
  if (master < static_cast<int32_t>(app().mixer.MixerLines.size())) {
    app().mixer.MixerLines[static_cast<size_t>(master)].Volume = volume;
    ApplySourceVolume(master);
  }
}

void MasterSliderStep(bool down) {
  VolumeStep(app().shell.mastervolmap, down);
  app().shell.Variables.Set("speedattdelay", "3");
  auto gain = VariableNumber("speedattgainat50mph");
  auto volume = GetSourceVolume(MasterPosition());
  if (!gain || !volume) return;
  if (auto base = num::ToInt32(*volume - *gain * kPercent * GPSSpeed() / kFiftyMph)) app().startup.BaseVol = *base;
}

}  // namespace dw
