#pragma once
// "nextpic" and "prevpic": the picture viewer ("picviewer.skin") steps its
// browser list to the next or previous picture, round from the last to the
// first and back, never onto the folder rows at the top. They work while
// another screen is current; the list reports the new row as a click, on
// which the viewer shows the picture.
#include <cstdint>
#include <optional>

#include "command/WordTable.h"

namespace dw {

// The row each word selects from value, with the folder rows 0 to
// dirCount - 1 and the last row max; none when the list has no picture row
// (every row a folder), where a step would land on a row that is not there.
std::optional<int32_t> NextPictureRow(int32_t value, int32_t dirCount, int32_t max);
std::optional<int32_t> PrevPictureRow(int32_t value, int32_t dirCount, int32_t max);

void RegisterPictureViewerWords(WordTable& ownWords);

}  // namespace dw
