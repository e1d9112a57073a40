#pragma once
// The aspect-ratio modes of the video picture: five on a 4:3 screen, six on
// a wide one. Each mode has a caption and a rectangle worked out from the
// area the picture may use; the zoomed modes are larger than the area and
// are clipped by the video form. The proportional fit keeps the movie's own
// shape instead. Pure arithmetic: the video form applies the results.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/pixels/Rect.h"

namespace dw {

struct ZoomMode {
  std::string caption;
  // Where the picture goes, display pixels.
  platform::Rect rect{};
  // Larger than the area one way: the outside player zooms with its own
  // keys instead and keeps the whole area.
  bool zoomed = false;
};

// How many modes the cycle has: 5 on a 4:3 screen (screentype 0), 6 on any other.
int ZoomModeCount(int16_t screentype);

// The mode after `mode`: one on, and anything outside the cycle (the last
// mode stepped past, or a hand-edited number) starts again at 0, "Full".
int16_t NextZoomMode(int16_t mode, int16_t screentype);

// The caption and rectangle of `mode` over `area`; a mode outside the cycle
// answers "Full" and the area.
ZoomMode ZoomModeIn(const platform::Rect& area, int16_t mode, int16_t screentype);

// The movie fitted into the area with its own proportions, centred: full
// width for a picture wider than the area, else full height, so none of it
// is cut off. Nothing for a movie without a picture size (no picture, or
// its size unknown).
std::optional<platform::Rect> FitMovieInto(const platform::Rect& area, long movieWidth, long movieHeight);

}  // namespace dw
