#pragma once
// The rows a phone list shows in a composed frame: bands of lines that hold
// the rows' text colour within the list's width, top to bottom (first and
// last line of each). A gap of a few lines (below a descender) stays inside
// its band.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/pixels/Surface.h"

namespace dw::test {

inline std::vector<std::pair<int, int>> PhoneListRowBands(const platform::Surface& frame, int listWidth, int height,
                                                          uint32_t rowText) {
  constexpr int kGapInsideARow = 4;
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < height; ++y) {
    bool text = false;
    for (int x = 0; x < listWidth && !text; ++x) text = (frame.Pixel(x, y) & 0xFFFFFFu) == rowText;
    if (!text) continue;
    if (bands.empty() || y - bands.back().second > kGapInsideARow) bands.emplace_back(y, y);
    bands.back().second = y;
  }
  return bands;
}

}  // namespace dw::test
