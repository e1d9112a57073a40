#pragma once
// What the fast display mode keeps beside the rows' view: its surfaces, the
// row metrics measured when it starts, and the motion of the strip of rows
// under the finger.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/pixels/ChangedRows.h"
#include "platform/text/Font.h"
#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"

namespace dw {

struct FastListState {
  // Rows 0 to LastRow, twice the list's height so that a whole set of rows
  // can be drawn ahead and shifted with one copy onto itself.
  platform::Surface ListSurface;
  // Twice the list's width: the old and the new list side by side while a
  // slide runs, and the place where the rows meet the background.
  platform::Surface SlideSurface;
  // What the list shows now over the screen or in a slide; Paint copies it
  // to the screen in one blit. Opaque rows at rest in place are shown
  // straight from the list surface instead (FrameInList), with no copy.
  // Transparent rows are put over the screen's picture only when someone
  // reads the frame (MergePending): a display that shows the list as a
  // layer of its own does that itself.
  mutable platform::Surface Frame;
  bool FrameInList = false;
  bool FrameMerges = false;
  mutable bool MergePending = false;
  // The rows of the list surface drawn or moved since the display last took
  // the list as its layer, and whether the screen's picture under the rows
  // was taken again since.
  platform::ChangedRows RowsChanged;
  bool UnderChanged = true;
  // The surface's pixel row where row 0 lies. A scroll moves it a row down
  // or up instead of copying every row, while the rows fit below or above.
  int RowsTop = 0;
  // With row pictures: 0 the end row, 1 and 2 the selected and other rows
  // (with the media icon), 3 and 4 the same with the folder icon. Without:
  // 1 the folder icon, 2 the media icon.
  std::array<platform::Surface, 5> RowPics;
  // Rows are drawn with this font: without antialiasing over a transparent
  // background, so that no blended pixel meets the key colour.
  std::shared_ptr<platform::Font> TextFont;

  int16_t TextHeightPx = 0;
  bool UseRowPics = false;
  int16_t TextTop = 0;
  // How far the last row reaches below the view when the list ends flush
  // with the bottom.
  double Overhang = 0;

  // Pixels per tick; positive moves the rows up, towards later items.
  double Velocity = 0;
  bool VelocityPositive = false;
  // Pixels of row 0 scrolled out above the view.
  double Offset = 0;
  bool Dragging = false;
  float DownX = 0, DownY = 0, UpX = 0, UpY = 0;
  // The finger's Y already turned into velocity, and its latest Y.
  float LastY = 0, CurY = 0;
  // The list came to rest at an end (UseLimit 2 then lets it wrap).
  bool AtLimit = false;
  // The list's place in display pixels.
  platform::Rect WinRect;
  // A negative MaxSpeed has been reported once.
  bool MaxSpeedWarned = false;

  // The frame no longer shows the list surface at ShownOffset: a row was
  // drawn or shifted, the screen's picture under the rows was taken again,
  // or the frame holds a step of a slide. A frame that is not stale and
  // would show the same window is not presented again.
  bool FrameStale = true;
  int ShownOffset = 0;

  // What drawing has cost so far: rows drawn one by one, and whole redraws.
  uint64_t RowsDrawn = 0;
  uint64_t ListsDrawn = 0;
  uint64_t FramesPresented = 0;
};

// The frame timer's next interval in milliseconds after a frame that took
// `took`: 20 less that, at least 1; nullopt (keep the interval) when the
// frame took 20 ms or more.
std::optional<int> NextTickInterval(std::chrono::nanoseconds took);

}  // namespace dw
