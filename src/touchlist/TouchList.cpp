/*
 * Keeps a touch list's rows, selection and event queue, and passes changes on to the fast or the
 * label display. A row is one string, type first, and an empty list is a single empty string, so
 * front() and back() have an element to refer to. Selecting and scrolling queue tags such as
 * "CLCK3", which a timer hands to Events one per tick. Delivery starts with MakeTransparent and
 * ends with Unloading; tags queued earlier wait. View.LaidOut marks that the first layout is done,
 * and much of the redrawing is held back until then.
 */
#include "touchlist/TouchList.h"

#include <algorithm>

#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "touchlist/ItemText.h"

namespace dw {

namespace {
// A selected caption too wide for its row shows its next part this often.
constexpr int kPagingMs = 2500;
// The fast display mode draws a frame this often.
constexpr int kFrameMs = 20;
}  // namespace

TouchList::TouchList(platform::Form& owner, std::string name, int index)
    : Control(owner, std::move(name), index),
      TimerEvts(owner.GetDesktop().Loop(), 1, false),
      TimerScroll(owner.GetDesktop().Loop(), kPagingMs, false),
      TimerUpdate(owner.GetDesktop().Loop(), kFrameMs, false) {
  SetVisible(false);
  TimerEvts.SetOnTimer([this] { DeliverNextEvent(); });
  TimerScroll.SetOnTimer([this] { PageCaption(); });
  TimerUpdate.SetOnTimer([this] { FastTick(); });
  OnMouseDown = [this](int button, int /*shift*/, float x, float y) { ListMouseDown(button, x, y); };
  OnMouseMove = [this](int /*buttons*/, int /*shift*/, float x, float y) { FastPointer(x, y); };
  OnMouseUp = [this](int /*button*/, int /*shift*/, float x, float y) { FastPointer(x, y); };
  OnDblClick = [this] { ListDblClick(); };
}

void TouchList::MakeTransparent(int32_t x, int32_t y) {
  if (!PrepareDrawing(x, y)) {
    OutOfVideoResources();
    return;
  }
  if (FastMode() && !View.LaidOut) {
    if (items_.front().empty() && !path_.empty() && ShowDirs) FillFromPath();
    // Without the fast mode the first show lays the list out as labels.
    if (!Init()) {
      // Leaving mode 3 makes FastMode() false from here on, so a list whose surfaces could not be
      // built carries on with labels.
      DisplayMode = 0;
    } else {
      StartFastSelection();
      View.LaidOut = true;
    }
  }
  // Tags queued while the list was being filled and laid out go out from here; an unloaded list
  // does not start again.
  if (!unloaded_) delivering_ = true;
  ArmEventTimer();
}

// A selection made before the first show is kept, else the row below the up entry is taken, else
// row 0. The clicks are queued directly because SetValue returns early for the row already
// selected. An empty list queues none.
void TouchList::StartFastSelection() {
  if (value_ != 0) {
    Sel(value_);
    CenterList();
    QueueEvent("CLCK" + std::to_string(value_));
  } else if (items_.front() == "DIR.." && Max() >= 1) {
    Sel(1);
    QueueEvent("CLCK1");
  } else if (!items_.front().empty()) {
    QueueEvent("CLCK0");
  }
}

// Gives 0 for an empty list and for a list of one; only an empty front() tells them apart.
int32_t TouchList::Max() const { return static_cast<int32_t>(items_.size()) - 1; }

const std::string* TouchList::ItemAt(int32_t n) const {
  if (n < 0 || n > Max()) return nullptr;
  return &items_[static_cast<size_t>(n)];
}

void TouchList::SetValue(int32_t n) {
  // Compared before clamping: with 5 rows and row 4 selected, SetValue(9) becomes 4 and queues
  // "CLCK4" again.
  if (n == value_ && n >= 0) return;
  n = std::clamp(n, 0, Max());
  if (FastMode()) {
    // Sel moves the highlight from the old selection; the selection is set
    // here too so that it holds where nothing is drawn.
    Sel(n);
    value_ = n;
    CenterList();
  } else {
    value_ = n;
    if (View.LaidOut) RefreshLabels();
  }
  QueueEvent("CLCK" + std::to_string(value_));
}

int32_t TouchList::Lines() const { return FastMode() ? View.LastRow : View.LastRow + 1; }

std::string TouchList::Text() const { return GetItem(value_); }

void TouchList::AddItem(std::string_view item) {
  // The first item takes over the empty placeholder, so Max() is still 0 after it.
  if (!items_.front().empty()) items_.emplace_back();
  items_.back() = "LST" + std::string(item);
  if (FastMode() && View.LaidOut) {
    const int64_t last = Max();
    if (View.TopItem <= last && last <= int64_t{View.TopItem} + View.LastRow) {
      // With TopItem 0 and LastRow 10, a new item up to index 8 is drawn alone; index 9 or 10
      // redraws all rows.
      if (last + 1 >= View.LastRow) {
        DrawList(View.TopItem);
      } else {
        DrawLine(static_cast<int32_t>(last - View.TopItem), Max() == value_, items_.back());
        if (View.BottomItem < View.LastRow) ++View.BottomItem;
      }
    }
  }
  ListChanged = true;
}

int64_t TouchList::WrappedRows() const {
  // Example: 20 items (Max 19), TopItem 15 and LastRow 8 give 15 + 8 - 19 = 4 repeated rows, or 3
  // when an end row takes one.
  const int64_t k = int64_t{View.TopItem} + View.LastRow - Max() - (View.HasEndRow ? 1 : 0);
  return std::max<int64_t>(k, 0);
}

void TouchList::RemoveItem(int32_t item) {
  if (!ItemAt(item)) return;
  ListChanged = true;
  if (Max() == 0) {
    // The last item is replaced, not erased, to keep the placeholder that front() and back() rely
    // on.
    items_ = {""};
    return;
  }
  items_.erase(items_.begin() + item);
  if (FastMode() && View.LaidOut) {
    const bool onRow = View.TopItem <= item && item <= int64_t{View.TopItem} + View.LastRow;
    if (onRow || item <= WrappedRows()) {
      if (int64_t{Max()} + 1 < View.LastRow) View.TopItem = 0;
      DrawList(View.TopItem);
    }
  }
}

void TouchList::Clear(int32_t max) {
  if (max < 0) {
    items_ = {""};
    ListChanged = true;
    View.ScrollText.clear();
    SetRowCaption(0, "");
    if (FastMode() && View.LaidOut) DrawList(0);
    ClearRowIcons();
    return;
  }
  if (max >= Max()) return;
  // Done before the rows are cut, so that the old selection still names an item while the
  // highlight leaves it.
  if (max < value_) SetValue(max);
  items_.resize(static_cast<size_t>(max) + 1);
  ListChanged = true;
  if (FastMode() && View.LaidOut) DrawList(0);
  CenterList();
}

void TouchList::CenterList() {
  if (!View.LaidOut) return;
  if (FastMode()) {
    // With rows of 40 in a list 400 high, item 10 gives 400 - 180 = 220, which puts it in the
    // middle; item 2 gives -100, held at 0.
    const double target = static_cast<double>(View.RowHeight) * value_ - (Bounds().h - View.RowHeight) / 2.0;
    View.Target = std::max(target, 0.0);
  } else {
    RefreshLabels();
  }
  QueueEvent("SCRL");
}

std::string TouchList::GetItem(int32_t n, bool stripNumber) const {
  const std::string* item = ItemAt(n);
  if (!item) return {};
  const std::string_view value = SplitItem(*item).value;
  return std::string(stripNumber ? StripNumber(value) : value);
}

std::string TouchList::GetDesc(int32_t n) const {
  const std::string* item = ItemAt(n);
  return item ? std::string(SplitItem(*item).desc) : std::string();
}

bool TouchList::HasDesc(int32_t n) const {
  const std::string* item = ItemAt(n);
  return item && SplitItem(*item).hasDesc;
}

std::string TouchList::GetType(int32_t n) const {
  const std::string* item = ItemAt(n);
  return item ? std::string(SplitItem(*item).type) : std::string();
}

void TouchList::SetItem(int32_t n, std::string_view item, std::string_view typ) {
  if (!ItemAt(n)) return;
  std::string text = std::string(typ) + std::string(item);
  // An unchanged text causes no redraw and leaves ListChanged as it was.
  if (text == items_[static_cast<size_t>(n)]) return;
  items_[static_cast<size_t>(n)] = std::move(text);
  if (FastMode()) {
    // The start of a wrapping list is shown again below its end.
    const int64_t k = int64_t{Max()} + 1 < View.LastRow ? 0 : WrappedRows();
    const std::string& row = items_[static_cast<size_t>(n)];
    // Both tests run because an item can show twice: with 8 items, LastRow 8, TopItem 0 and no end
    // row, k is 1 and item 0 is on rows 0 and 8.
    if (0 < k && k <= View.LastRow && n <= k) DrawLine(static_cast<int32_t>(View.LastRow + n - k + 1), n == value_, row);
    if (View.TopItem <= n && n <= int64_t{View.TopItem} + View.LastRow) DrawLine(n - View.TopItem, n == value_, row);
  } else if (View.TopIndex <= n && n <= int64_t{View.TopIndex} + View.LastRow) {
    SetRowCaption(n - View.TopIndex, GetDesc(n));
  }
  ListChanged = true;
  if (n == value_) {
    View.ScrollText = GetDesc(n);
    View.ScrollTextWidth = TextWidth(View.ScrollText);
    // The old position belonged to the old caption, so paging starts over with the new one.
    View.ScrollPos = 0;
    PageCaption();
  }
}

int32_t TouchList::TopLine() const { return FastMode() ? View.TopItem : View.TopIndex; }

std::string TouchList::GetList() const {
  std::string out;
  for (size_t i = 0; i < items_.size(); ++i) {
    // CR parts the items because LF can stand inside one, between value and display text.
    if (i > 0) out += '\r';
    out += items_[i];
  }
  return out;
}

void TouchList::QueueEvent(std::string tag) {
  EventQueue.push_back(std::move(tag));
  ArmEventTimer();
}

void TouchList::ArmEventTimer() {
  // Enabling an armed timer keeps its count, so the step between tags stays.
  if (delivering_ && !unloaded_ && !EventQueue.empty()) TimerEvts.SetEnabled(true);
}

void TouchList::DeliverNextEvent() {
  if (EventQueue.empty()) {
    TimerEvts.SetEnabled(false);
    return;
  }
  // Taken off the queue before the handler runs, so tags the handler adds line up behind those
  // still waiting.
  const std::string tag = std::move(EventQueue.front());
  EventQueue.pop_front();
  // Disarmed before the handler runs: a tag it queues arms the timer again.
  if (EventQueue.empty()) TimerEvts.SetEnabled(false);
  // The handler may unload the screen: nothing of this list is touched after.
  RaiseEventTag(tag, Events);
}

void TouchList::Unloading() {
  // While this is set, QueueEvent still stores tags but ArmEventTimer no longer starts the timer
  // for them.
  unloaded_ = true;
  delivering_ = false;
  TimerEvts.SetEnabled(false);
  TimerScroll.SetEnabled(false);
  TimerUpdate.SetEnabled(false);
}

}  // namespace dw
