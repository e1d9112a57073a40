#pragma once
// What a screen's touch handling asks of the mixer, the player and the
// window registry, subsystems that are not built yet. Each service starts
// empty and then gives the least answer: no window is ever found, there is
// no mixer line to mute or find, and there is no player. The subsystem that
// owns a service installs it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/FormHandle.h"

namespace dw {

struct TouchServices {
  // Puts the window directly behind the named program's window, moving,
  // sizing and activating nothing. Empty: no program window is ever found.
  std::function<void(platform::FormHandle window, const std::string& program)> PlaceBehindApp;

  // Toggles the mute of the mixer line at a position (0 the master, -1
  // every line). Empty: there is no mixer, nothing is muted.
  std::function<void(int16_t line)> ApplySpeedMute;
  // The position of the mixer line of that name (any case), counted from
  // 0 the master; 0 when none. Empty: no line is found.
  std::function<int16_t(const std::string& name)> FindSource;
  // Positions of the first wave-out, auxiliary, synthesizer, line-in and CD
  // lines; 0 when the mixer has none (and while there is no mixer).
  int16_t MixerWaveLine = 0;
  int16_t MixerAuxLine = 0;
  int16_t MixerSynthLine = 0;
  int16_t MixerLineInLine = 0;
  int16_t MixerCDLine = 0;

  // Negate the player's equaliser switch and its automatic mode. Empty:
  // there is no player, the step is skipped.
  std::function<void()> ToggleEQEnabled;
  std::function<void()> ToggleAutoEQ;
};

// The redraw rectangle the screens' drawing code shares (edges, right and
// bottom outside).
struct WorkRectangle {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  bool operator==(const WorkRectangle&) const = default;
};

// A cursor position read by the screens, in pixels.
struct CursorPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const CursorPoint&) const = default;
};

}  // namespace dw
