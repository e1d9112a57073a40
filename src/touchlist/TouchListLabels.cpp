// The label display modes: rows built once at the first show (a list of
// rows in modes 0 and 1, a grid of icons with captions in mode 2), filled
// from TopIndex on every refresh, with the selected row highlighted.
#include <algorithm>
#include <cmath>

#include "platform/forms/Desktop.h"
#include "platform/loop/EventLoop.h"
#include "platform/text/FontCache.h"
#include "platform/forms/Form.h"
#include "shell/Numbers.h"
#include "touchlist/ItemText.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

// Rows are 4 px apart.
constexpr int kRowGap = 4;
// Every grid row after the first starts this far from the left edge.
constexpr int kGridRowLeft = 10;
// A grid never holds more cells than this, however small the skin makes its icons.
constexpr int kMostCells = 4096;

// A position with a fraction becomes whole as a whole: halves to even; 0 when it does not fit.
int Rounded(double v) { return num::ToInt32(v).value_or(0); }

platform::Alignment AlignmentOf(int16_t a) {
  switch (a) {
    case 1: return platform::Alignment::Right;
    case 2: return platform::Alignment::Center;
    default: return platform::Alignment::Left;
  }
}

void Place(platform::Label& l, int x, int y, int w, int h) { l.SetBounds(x, y, w, h); }

}  // namespace

const platform::Label* TouchList::RowLabel(int32_t n) const {
  return n >= 0 && static_cast<size_t>(n) < RowLabels.size() ? RowLabels[static_cast<size_t>(n)].get() : nullptr;
}

const RowIcon* TouchList::RowIconAt(int32_t n) const {
  return n >= 0 && static_cast<size_t>(n) < RowIcons.size() ? &RowIcons[static_cast<size_t>(n)] : nullptr;
}

platform::Label& TouchList::NewRowLabel(int32_t n) {
  auto label = std::make_unique<platform::Label>(Owner(), "lblLst", n);
  label->SetTransparentBack(true);
  label->SetVisible(false);
  if (!RowLabels.empty()) {
    // A new row copies row 0's look.
    const platform::Label& first = *RowLabels.front();
    label->SetFont(first.Font());
    label->SetForeColour(first.ForeColour());
    label->SetBackColour(first.BackColour());
    label->SetBounds(first.Bounds().x, first.Bounds().y, first.Bounds().w, first.Bounds().h);
  }
  label->SetAlign(AlignmentOf(Alignment));
  RowLabels.push_back(std::move(label));
  return *RowLabels.back();
}

void TouchList::Showing() { ShowRows(); }

void TouchList::ShowRows() {
  if (View.LaidOut) {
    if (FastMode()) PageCaption();
    return;
  }
  LoadIconPictures();
  RowLabels.clear();
  RowIcons.assign(1, RowIcon{platform::Rect{0, 0, 28, 24}, false, "", MediaPicture});

  platform::Label& first = NewRowLabel(0);
  first.SetForeColour(static_cast<uint32_t>(FileRGB));
  first.SetFont(listFont_);
  // One text line high, as the label sizes itself to its text once.
  const auto font = hFont ? hFont : platform::FontCache::Get(listFont_);
  const int lineHeight = font ? font->LineHeight() : 0;
  const int w = Bounds().w;
  Place(first, 0, 0, Alignment == 0 ? w + 100 : w, lineHeight);
  first.SetBackColour(static_cast<uint32_t>(SelBackRGB));
  first.SetTransparentBack(true);
  first.SetAlign(AlignmentOf(Alignment));
  first.SetVisible(true);

  if (DisplayMode < 2 || !ShowIcons) LayOutRowList();
  else LayOutIconGrid();

  View.ScrollText.clear();
  if (items_.front().empty() && !path_.empty() && ShowDirs) FillFromPath();
  RefreshLabels();
  if (value_ == 0) {
    const platform::Label* row0 = RowLabel(0);
    const std::string shown = row0 ? row0->Caption() : std::string();
    if (Max() >= 1 && shown == "..") {
      HighlightLabel(1);
      value_ = 1;
      QueueEvent("CLCK1");
    } else if (!shown.empty()) {
      QueueEvent("CLCK0");
    }
  }
  Changed();
}

void TouchList::LayOutRowList() {
  const bool rowIcons = ShowDirs && ShowIcons;
  platform::Label& first = *RowLabels.front();
  RowIcon& icon0 = RowIcons.front();
  if (rowIcons) {
    if (DisplayMode == 0) {
      // Square icons one text line high.
      IconHeight = first.Bounds().h;
      IconWidth = IconHeight;
    }
    icon0.Bounds.w = std::max(IconWidth, 0);
    icon0.Bounds.h = std::max(IconHeight, 0);
    icon0.Visible = true;
    const platform::Rect f = first.Bounds();
    const int left = icon0.Bounds.w + 2;
    const int top = DisplayMode == 1 ? Rounded(icon0.Bounds.y + (icon0.Bounds.h - f.h) / 2.0) : icon0.Bounds.y;
    Place(first, left, top, f.w - left, f.h);
  }
  // Copies: the tables grow below.
  const platform::Rect iconSize = icon0.Bounds;
  const int h = rowIcons ? iconSize.h : first.Bounds().h;
  const int32_t last = num::IntDiv(Bounds().h + 8, h + kRowGap).value_or(0) - 1;
  for (int32_t n = 1; n <= last; ++n) {
    const platform::Rect above = RowLabels[static_cast<size_t>(n - 1)]->Bounds();
    platform::Label& label = NewRowLabel(n);
    int top = above.y + above.h + kRowGap;
    if (rowIcons) {
      const platform::Rect prev = RowIcons[static_cast<size_t>(n - 1)].Bounds;
      // In mode 1 the label is centred on its icon.
      if (DisplayMode == 1) top = Rounded(prev.y + kRowGap + prev.h + (prev.h - above.h) / 2.0);
      RowIcons.push_back(RowIcon{platform::Rect{prev.x, prev.y + prev.h + kRowGap, iconSize.w, iconSize.h}, true, "", {}});
    }
    Place(label, above.x, top, RowLabels.front()->Bounds().w, RowLabels.front()->Bounds().h);
    label.SetCaption("");
    label.SetVisible(true);
  }
  View.LastRow = static_cast<int16_t>(std::clamp<int32_t>(last, 0, INT16_MAX));
  View.LaidOut = true;
}

void TouchList::LayOutIconGrid() {
  const int w = Bounds().w, h = Bounds().h;
  const int labelH = RowLabels.front()->Bounds().h;
  const int cell = labelH + IconHeight + kRowGap;
  // A zero icon width or row count leaves the gaps as they were.
  const int32_t c = num::IntDiv(w, IconWidth).value_or(0);
  if (num::IntDiv(w, IconWidth)) View.GridGapX = Rounded(static_cast<double>(w - int64_t{c} * IconWidth) / (c + 1));
  const int32_t r = num::IntDiv(h, cell).value_or(0);
  if (r != 0) View.GridGapY = Rounded(static_cast<double>(h - int64_t{cell} * r) / r);

  int32_t cols = c, rows = r, n = 0;
  while ((rows > 0 || cols > 0) && n < kMostCells) {
    if (n == 0) {
      RowIcons[0].Bounds.y = 0;
      RowIcons[0].Bounds.x = View.GridGapX;
      --cols;
      --rows;
    } else {
      const RowIcon prev = RowIcons[static_cast<size_t>(n - 1)];
      const int prevLabelH = RowLabels[static_cast<size_t>(n - 1)]->Bounds().h;
      NewRowLabel(n);
      RowIcon next;
      if (cols > 0) {
        next.Bounds.x = prev.Bounds.x + prev.Bounds.w + View.GridGapX;
        next.Bounds.y = prev.Bounds.y;
        --cols;
      } else {
        next.Bounds.x = kGridRowLeft;
        next.Bounds.y = prev.Bounds.y + prev.Bounds.h + prevLabelH + kRowGap + View.GridGapY;
        --rows;
        cols = c - 1;
      }
      RowIcons.push_back(next);
    }
    RowIcon& icon = RowIcons[static_cast<size_t>(n)];
    icon.Bounds.w = std::max(IconWidth, 0);
    icon.Bounds.h = std::max(IconHeight, 0);
    icon.Visible = true;
    platform::Label& label = *RowLabels[static_cast<size_t>(n)];
    Place(label, Rounded(icon.Bounds.x + 2 - View.GridGapX / 2.0), icon.Bounds.y + icon.Bounds.h + 2,
          IconWidth + View.GridGapX - 4, label.Bounds().h);
    label.SetAlign(AlignmentOf(Alignment));
    label.SetVisible(true);
    ++n;
  }
  View.LastRow = static_cast<int16_t>(std::max(n - 1, 0));
  View.LaidOut = true;
}

int32_t TouchList::RowColour(int32_t row) const {
  const int64_t item = int64_t{View.TopIndex} + row;
  if (item < 0 || item > Max()) return FileRGB;
  return IsFolderType(GetType(static_cast<int32_t>(item))) ? DirRGB : FileRGB;
}

void TouchList::ChooseTopIndex() {
  int64_t top = View.TopIndex;
  const int64_t last = View.LastRow, value = value_;
  if (DisplayMode == 0 || !ShowIcons) {
    // The selection on the middle row, the lower one of two.
    top = value - (last % 2 == 1 ? last + 1 : last) / 2;
  } else if (last > 0) {
    // Whole pages: the page that holds the selection.
    const int64_t page = last + 1;
    if (top + last < value) top += (value - top - last + page - 1) / page * page;
    if (value < top) top -= (top - value + page - 1) / page * page;
  }
  top = std::max<int64_t>(top, 0);
  if (last < Max() && top > Max() - last) top = Max() - last;
  if (last >= Max()) top = 0;
  View.TopIndex = static_cast<int32_t>(top);
}

void TouchList::RefreshLabels() {
  // Timers and touches waiting meanwhile run first.
  Owner().GetDesktop().Loop().DoEvents();
  if (RowLabels.empty()) return;
  ChooseTopIndex();
  const int32_t rows = std::min<int32_t>(View.LastRow, static_cast<int32_t>(RowLabels.size()) - 1);
  for (int32_t i = 0; i <= rows; ++i) {
    platform::Label& label = *RowLabels[static_cast<size_t>(i)];
    label.Tag.clear();
    const int64_t item = int64_t{View.TopIndex} + i;
    if (item <= Max()) {
      label.SetCaption(GetDesc(static_cast<int32_t>(item)));
      label.SetForeColour(static_cast<uint32_t>(RowColour(i)));
    } else {
      label.SetCaption("");
    }
  }
  const bool scrolled = View.TopIndex != View.LastTopIndex;
  // Every row holds its whole caption again: no caption cut by paging is left to
  // give back, and the old one would overwrite the row's new text.
  View.ScrollText.clear();
  if (scrolled) View.ScrollPos = 0;
  HighlightLabel(value_ - View.TopIndex);
  if (RowLabel(View.SelRow)) RowLabels[static_cast<size_t>(View.SelRow)]->Tag.assign(1, '0');  // the highlighted row
  if (scrolled) QueueEvent("SCRL");
  IconPass();
  View.LastTopIndex = View.TopIndex;
  Changed();
}

void TouchList::IconPass() {
  if (!(ShowIcons && ShowDirs)) {
    for (RowIcon& icon : RowIcons) icon.Visible = false;
    return;
  }
  const int32_t rows = std::min<int32_t>(View.LastRow, static_cast<int32_t>(RowIcons.size()) - 1);
  for (int32_t i = 0; i <= rows; ++i) {
    RowIcon& icon = RowIcons[static_cast<size_t>(i)];
    const platform::Label* label = RowLabel(i);
    if (!label || label->Caption().empty()) {
      icon.Visible = false;
      icon.Tag.clear();
      continue;
    }
    const int32_t item = View.TopIndex + i;
    if (DisplayMode > 0 || icon.Tag != GetType(item)) SetRowIcon(i, item);
  }
}

void TouchList::HighlightLabel(int32_t row) {
  const int32_t old = View.SelRow;
  if (old >= 0 && static_cast<size_t>(old) < RowLabels.size()) {
    platform::Label& previous = *RowLabels[static_cast<size_t>(old)];
    previous.SetTransparentBack(true);
    previous.SetForeColour(static_cast<uint32_t>(RowColour(old)));
    // Paging may have cut its caption; the same row highlighted again (a
    // double tap) also gets its whole text back, or it would page on from
    // the page shown as if that were the caption.
    if (!View.ScrollText.empty()) previous.SetCaption(View.ScrollText);
  }
  View.SelRow = row;
  if (row < 0 || static_cast<size_t>(row) >= RowLabels.size()) return;
  platform::Label& label = *RowLabels[static_cast<size_t>(row)];
  if (label.Caption().empty()) return;
  label.SetForeColour(static_cast<uint32_t>(SelRGB));
  if (!Transparency) {
    label.SetBackColour(static_cast<uint32_t>(SelBackRGB));
    label.SetTransparentBack(false);
  }
  View.ScrollPos = 0;
  View.ScrollText = label.Caption();
  View.ScrollTextWidth = TextWidth(View.ScrollText);
  PageCaption();
}

}  // namespace dw
