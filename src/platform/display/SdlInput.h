#pragma once
// Turns SDL's events into ours: mouse and the first touching finger become
// the pointer, the wheel its steps, keys virtual-key KeyDown/KeyUp with the
// shift state, and typed text one KeyPress per character (Enter, Backspace,
// Tab, Escape and Ctrl+letter give their control characters, as typed on
// Windows).
#include <cstdint>

#include "platform/loop/Events.h"

union SDL_Event;

namespace dw::platform {

class InputRouter;

class SdlInput {
 public:
  explicit SdlInput(InputRouter& input) : input_(input) {}
  // width x height: the frame's size, for finger positions (given 0..1).
  void Translate(const SDL_Event& event, int width, int height, const Handler& onQuit);

 private:
  InputRouter& input_;
  bool fingerDown_ = false;
  std::int64_t finger_ = 0;
};

}  // namespace dw::platform
