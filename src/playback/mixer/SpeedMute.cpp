#include "playback/mixer/SpeedMute.h"

#include "playback/mixer/Mixer.h"
#include "playback/mixer/MixerVariables.h"
#include "shell/App.h"

namespace dw {
namespace {

void Toggle(int32_t position) {
  if (auto muted = GetSourceMute(position)) SetSourceMute(position, !*muted);
}

// The master's step of the three states.
void ToggleMaster(int32_t position) {
  MixerState& s = app().mixer;
  if (s.SpeedMuted) {
    s.SpeedMuted = false;
    return;
  }
  if (GetSourceMute(position).value_or(false)) {
    SetSourceMute(position, false);
    s.SpeedMuted = true;
  } else {
    SetSourceMute(position, true);
  }
}

}  // namespace

void ApplySpeedMute(int32_t position) {
  const bool every = position == -1;
  const int32_t first = every ? 0 : position;
  const int32_t last = every ? LastMixerPosition() : position;
  const int32_t master = app().shell.mastervolmap;  // its sign counts here

  bool speedMuting = false;
  if (master >= first && master <= last) {
    auto mute = VariableSwitch("speedattmute");
    auto on = VariableSwitch("speedatt");
    // Switches that say neither yes nor no stop the whole toggle.
    if (!mute || !on) return;
    speedMuting = *mute && *on;
  }
  for (int32_t p = first; p <= last; ++p) {
    if (p == master && speedMuting) {
      const bool wasSuspended = app().mixer.SpeedMuted;
      ToggleMaster(p);
      // Leaving the suspended state ends the whole toggle.
      if (wasSuspended) return;
    } else {
      Toggle(p);
    }
  }
}

}  // namespace dw
