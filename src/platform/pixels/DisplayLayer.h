#pragma once
// A picture the display shows on its own over the composed frame, the way
// a hardware plane or a GPU texture would. A scrolling list hands over its
// whole strip of rows once, then only the rows it draws; each frame names
// the window of the strip that shows, so scrolling moves no pixels of the
// frame at all.
#include <cstdint>
#include <optional>

#include "platform/pixels/ChangedRows.h"
#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

struct DisplayLayer {
  // The layer's whole picture. Valid only while the display takes it: a
  // display keeps what it needs of it.
  ConstSurfaceView picture;
  // The window of the picture that shows, and its place on the display
  // (display pixels, the window's size).
  Rect source;
  Rect place;
  // Pixels of this colour (0x00RRGGBB) show `under` instead: the screen's
  // picture beneath the rows, of the place's size.
  std::optional<uint32_t> keyRgb;
  ConstSurfaceView under;
  // The rows of the picture that changed since the display last took the
  // layer; All() when it must take the whole picture, and `under` too.
  ChangedRows changed;
  bool underChanged = false;
};

}  // namespace dw::platform
