#pragma once
// What the drawing of a touch list keeps about the rows on screen. The label
// modes and the fast mode own these values; the list's members read them to
// decide what to redraw and reset them when the list is refilled.
#include <cstdint>
#include <string>

namespace dw {

struct TouchListView {
  // The rows are built (label modes) or the fast mode is running.
  bool LaidOut = false;
  // Index of the last visible row; rows are 0 to LastRow.
  int16_t LastRow = 0;
  // Label modes: the item on row 0, at the end of the previous refresh, and
  // the highlighted row.
  int32_t TopIndex = 0;
  int32_t LastTopIndex = 0;
  int32_t SelRow = 0;
  // Mode 2: the gap between icons of a grid row and between grid rows.
  int32_t GridGapX = 0;
  int32_t GridGapY = 0;
  // Fast mode: the items on the first and last row, whether an end row
  // follows the last item, row pitch, the scroll position to glide to (-1:
  // none), and the slide between an old and a new list.
  int32_t TopItem = 0;
  int32_t BottomItem = 0;
  bool HasEndRow = false;
  int16_t RowHeight = 0;
  double Target = -1;
  int16_t SlidePos = 0;
  double SlideDir = 0;
  // The selected row's full text, its width in pixels and how far it has
  // been paged (0: from the start).
  std::string ScrollText;
  int32_t ScrollTextWidth = 0;
  int32_t ScrollPos = 0;
};

}  // namespace dw
