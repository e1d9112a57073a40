// Pointer input of the label display modes: a touch on a row (its label,
// its icon, or the background beside it) selects it and queues click and
// mouse-down events; a second touch on the selected row after more than a
// second also queues a selected-row click; a double touch queues a double
// click. Only the left button counts.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "platform/forms/Desktop.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Events.h"
#include "platform/forms/Form.h"
#include "shell/Numbers.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {
constexpr int kTouchRowGap = 4;
// Row icons keep this height when the rows have none.
constexpr int kDesignIconHeight = 24;
// A second touch on the selected row this long after the last one is a selected-row click.
constexpr auto kSelClickAfter = std::chrono::seconds(1);
}  // namespace

void TouchList::ListMouseDown(int button, float x, float y) {
  lastDownButton_ = button;
  lastDownX_ = static_cast<int>(std::floor(x));
  lastDownY_ = static_cast<int>(std::floor(y));
  if (FastMode()) {
    FastPointer(x, y);
    return;
  }
  if (button != platform::kLeftButton) return;
  const int32_t row = RowAt(lastDownX_, lastDownY_);
  RowTouch(row >= 0 ? row : BackgroundRow(lastDownX_, lastDownY_));
}

void TouchList::ListDblClick() {
  if (FastMode()) {
    if (View.LaidOut) FastDoubleTouch();
    return;
  }
  if (lastDownButton_ != platform::kLeftButton) return;
  const int32_t row = RowAt(lastDownX_, lastDownY_);
  RowDoubleTouch(row >= 0 ? row : View.SelRow);
}

int32_t TouchList::RowAt(int x, int y) const {
  // The top-most first: labels are drawn over the icons.
  for (size_t i = RowLabels.size(); i-- > 0;)
    if (RowLabels[i]->Visible() && RowLabels[i]->Bounds().Contains(x, y)) return static_cast<int32_t>(i);
  for (size_t i = RowIcons.size(); i-- > 0;)
    if (RowIcons[i].Visible && RowIcons[i].Bounds.Contains(x, y)) return static_cast<int32_t>(i);
  return -1;
}

int32_t TouchList::BackgroundRow(int x, int y) const {
  const int labelH = RowLabels.empty() ? 0 : RowLabels.front()->Bounds().h;
  if (DisplayMode == 2 && ShowIcons) {
    const int32_t k = num::IntDiv(x, View.GridGapX + IconWidth).value_or(0);
    const int32_t column = k > 0 ? k - 1 : 0;
    const int32_t line = num::IntDiv(y, labelH + IconHeight + kTouchRowGap + View.GridGapY).value_or(0);
    const int32_t perLine = num::IntDiv(Bounds().w, IconWidth).value_or(0);
    return static_cast<int32_t>(std::clamp<int64_t>(column + int64_t{line} * perLine, INT32_MIN, INT32_MAX));
  }
  if (DisplayMode == 1) {
    const bool rowIcons = ShowDirs && ShowIcons;
    const int iconH = rowIcons && !RowIcons.empty() ? RowIcons.front().Bounds.h : kDesignIconHeight;
    return num::IntDiv(y, iconH + kTouchRowGap).value_or(-1);
  }
  return num::IntDiv(y, labelH + kTouchRowGap).value_or(-1);
}

bool TouchList::RowInRange(int32_t row) const { return row >= 0 && row <= Max() && row <= View.LastRow; }

void TouchList::RowTouch(int32_t row) {
  if (!RowInRange(row)) return;
  const std::string index = std::to_string(int64_t{View.TopIndex} + row);
  const platform::SteadyTime now = Owner().GetDesktop().Loop().Now();
  if (row == View.SelRow) {
    if (!LastTouchTime || now - *LastTouchTime > kSelClickAfter) QueueEvent("SCLK" + index);
  } else {
    HighlightLabel(row);
    value_ = View.TopIndex + View.SelRow;
  }
  QueueEvent("CLCK" + index);
  QueueEvent("MDWN" + index);
  LastTouchTime = now;
}

void TouchList::RowDoubleTouch(int32_t row) {
  if (!RowInRange(row)) return;
  HighlightLabel(row);
  const std::string index = std::to_string(int64_t{View.TopIndex} + row);
  QueueEvent("DBCK" + index);
  QueueEvent("MDWN" + index);
}

}  // namespace dw
