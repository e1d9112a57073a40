#pragma once
// The screens whose controls "hidecontrols" and "showcontrols" hide and show
// over a picture (the video, the map, the outside DVD programs and the Map
// Monkey navigation) keep their own idle counters and windows. Each of them
// fills its member here; an empty member does nothing, so the words work
// on any screen before those screens exist.
#include <functional>

namespace dw {

class SkinForm;

struct ControlsHooks {
  // The video screen's controls came back: its idle count starts afresh
  // and its window handles are set again, its status text kept.
  std::function<void()> VideoControlsShown;
  // The video screen's controls went: the zoom mode is applied anew and
  // its idle count is set past the hiding time.
  std::function<void()> VideoControlsHidden;
  // Sets the map screen's idle count (past the hiding time: hidden).
  std::function<void(int count)> MapIdleCount;
  // The backdrop behind an outside DVD program: its idle count past the
  // hiding time and the program over the whole display.
  std::function<void()> BackdropHidden;
  // Places the Map Monkey window in host's frame box, or takes it out of
  // any screen (detach, host null).
  std::function<void(SkinForm* host, bool detach)> MapMonkeyPlace;
};

}  // namespace dw
