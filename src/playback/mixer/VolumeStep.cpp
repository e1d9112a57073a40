#include "playback/mixer/VolumeStep.h"

#include <cmath>
#include <optional>

#include "playback/mixer/Mixer.h"
#include "playback/mixer/SpeedMute.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "startup/StartupFiles.h"

namespace dw {
namespace {

constexpr double kVolumeStepPercent = 655.35;

// The new percent by the table; none when no row's threshold lies above p.
std::optional<double> TableStep(float p, bool down) {
  for (const VolTableRow& row : app().startup.VolTable) {
    if (!(row.threshold > p)) continue;
    const double s = row.step;
    double from = p;
    if (s >= 1) {
      // Off the table's grid: snap down onto it first.
      const auto whole = num::RoundHalfEven(p);
      const auto grid = num::RoundHalfEven(s);
      if (whole && grid && *grid != 0 && std::fmod(*whole, *grid) != 0) from = s * std::trunc(*whole / *grid);
    }
    return down ? from - s : from + s;
  }
  return std::nullopt;
}

double FixedStep(float p, bool down) {
  if (p > 10) return 5 * num::RoundHalfEven(p / 5.0).value_or(0) + (down ? -5 : 5);
  return down ? p - 1 : p + 1;
}

// False when the table has no row for the line's volume: the stepping ends.
bool StepLine(int32_t position, bool down) {
  if (GetSourceMute(position).value_or(false)) ApplySpeedMute(position);
  const float p = static_cast<float>(ReadSourceVolume(position) / kVolumeStepPercent);
  double next = 0;
  if (app().startup.VolTable.size() >= 2) {
    auto stepped = TableStep(p, down);
    if (!stepped) return false;
    next = *stepped;
  } else {
    next = FixedStep(p, down);
  }
  // A coarse mixer (32 steps of about 3 %) rounds a 1 % step back to the
  // volume it had, and vol+ would never leave 0: the step is taken again
  // until the device's volume moves or the end of the range is reached.
  const int32_t before = ReadSourceVolume(position);
  const double step = next - p;
  for (int tries = 0; tries < 100; ++tries) {
    if (!(next >= 0)) next = 0;  // also not a number
    if (next > 100) next = 100;
    if (auto volume = num::ToInt32(next * kVolumeStepPercent)) SetSourceVolume(position, *volume);
    if (ReadSourceVolume(position) != before || next <= 0 || next >= 100 || step == 0) break;
    next += step;
  }
  return true;
}

}  // namespace

void VolumeStep(int32_t position, bool down) {
  ReadMixer();
  const bool every = position == -1;
  const int32_t first = every ? 0 : position;
  const int32_t last = every ? LastMixerPosition() : position;
  for (int32_t p = first; p <= last; ++p)
    if (!StepLine(p, down)) return;
  if (auto reading = ReadWaveVolume()) NoteWaveVolume(*reading);
}

void NoteWaveVolume(uint32_t reading) {
  app().startup.WaveVolume = WaveVolumeFromReading(reading);
}

}  // namespace dw
