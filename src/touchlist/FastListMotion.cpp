// The fast display mode's motion: every 20 ms the strip of rows moves by
// its velocity, whole rows shifted on the list surface and only the newly
// exposed row drawn; the finger drags it, lifting throws it on, friction
// slows it, the ends stop or wrap it, and a programmatic selection glides
// it there. A tap selects a row, a horizontal swipe is a flick.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "platform/pixels/Blit.h"
#include "platform/forms/Desktop.h"
#include "platform/loop/EventLoop.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "touchlist/ItemText.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

constexpr auto kFrame = std::chrono::milliseconds(20);
// A glide further than this many rows redraws near its target at once,
// this many rows before it.
constexpr int kFarGlideRows = 51;
constexpr int kGlideLeadRows = 50;
// A glide covers a tenth of what is left each frame, and ends below this.
constexpr double kGlideShare = 10;
constexpr double kGlideDone = 0.1;
// A release further than this sideways, within a row vertically, is a flick.
constexpr float kFlickDistance = 100;
// A release within this of the press (vertically) is a tap.
constexpr float kTapDistance = 3;
// A double touch counts when the first touch moved less than this and the
// list moves slower than kStillSpeed.
constexpr float kDoubleTouchDistance = 20;
constexpr double kStillSpeed = 3;
// Marks the press as taken so that a later release is no tap.
constexpr float kPressTaken = -100;

int RoundToPixel(double v) {
  const double r = std::nearbyint(v);
  return r > 1e9 ? 1000000000 : r < -1e9 ? -1000000000 : static_cast<int>(r);
}

}  // namespace

std::optional<int> NextTickInterval(std::chrono::nanoseconds took) {
  if (took >= kFrame) return std::nullopt;
  if (took < std::chrono::nanoseconds(0)) took = std::chrono::nanoseconds(0);
  const double left = std::chrono::duration<double, std::milli>(kFrame - took).count();
  return std::max(1, static_cast<int>(std::nearbyint(left)));
}

void TouchList::SetVelocity(double v) {
  Fast.Velocity = std::isfinite(v) ? v : 0;
  Fast.VelocityPositive = Fast.Velocity > 0;
}

void TouchList::FastTick() {
  const int32_t top = View.TopItem;
  Draw();
  if (View.TopItem != top) QueueEvent("SCRL");
}

void TouchList::Draw() {
  if (app().screen.Services.shell.Hibernated) return;
  try {
    if (Fast.ListSurface.Empty() || !Owner().Visible()) return;
    if (ReInit) {
      Init();
      ReInit = false;
    }
    // A rebuild that failed leaves no rows to move.
    if (Fast.ListSurface.Empty() || View.RowHeight < 1) return;
    platform::EventLoop& loop = Owner().GetDesktop().Loop();
    const platform::SteadyTime start = loop.Now();
    RefreshWinRect();
    const int64_t n = int64_t{Max()} + 1;
    if (n < View.LastRow) {
      PresentChanges();
    } else {
      ClampAtEnds(static_cast<int32_t>(n));
      MoveRows();
      PresentChanges();
      GlideOrSlow();
      FollowFinger();
    }
    if (auto next = NextTickInterval(loop.Now() - start)) {
      TimerUpdate.SetEnabled(false);
      TimerUpdate.SetInterval(*next);
      TimerUpdate.SetEnabled(true);
    }
  } catch (const std::exception&) {
    ReInit = true;
  }
}

void TouchList::ClampAtEnds(int32_t n) {
  if (UseLimit == 0) return;
  const double rh = View.RowHeight;
  const double p = rh * View.TopItem + Fast.Offset;
  const double end = (static_cast<double>(n) - View.LastRow) * rh + Fast.Overhang;
  double& v = Fast.Velocity;
  // Only 2 lets a list resting at an end wrap on; any other value stops hard.
  const bool wrapAtRest = UseLimit == 2;
  if (p + v < 0 || p + v > end) {
    if (!Fast.AtLimit) v = p + v < 0 ? -p : end - p;
    if (wrapAtRest && RoundToPixel(v) == 0) Fast.AtLimit = true;
  } else {
    Fast.AtLimit = false;
  }
}

void TouchList::MoveRows() {
  const int32_t rh = View.RowHeight;
  const int32_t n = Max() + 1;
  const int32_t cycle = n + (View.HasEndRow ? 1 : 0);
  Fast.Offset += Fast.Velocity;
  // Whole turns of the list change no row: a huge step moves by what is left.
  const double turn = static_cast<double>(cycle) * rh;
  if (std::fabs(Fast.Offset) >= turn + rh) Fast.Offset = std::fmod(Fast.Offset, turn);
  while (RoundToPixel(Fast.Offset) >= rh) {
    ShiftRowsUp(n, cycle);
    Fast.Offset -= rh;
  }
  while (RoundToPixel(Fast.Offset) < 0) {
    ShiftRowsDown(n, cycle);
    Fast.Offset = RoundToPixel(rh + Fast.Offset);
  }
}

void TouchList::ShiftRowsUp(int32_t n, int32_t cycle) {
  if (++View.BottomItem > cycle - 1) View.BottomItem = 0;
  if (++View.TopItem > cycle - 1) View.TopItem = 0;
  ShiftListSurface(true);
  DrawSurfaceRow(View.LastRow, View.BottomItem, n);
}

void TouchList::ShiftRowsDown(int32_t n, int32_t cycle) {
  if (--View.BottomItem < 0) View.BottomItem = cycle - 1;
  if (--View.TopItem < 0) View.TopItem = cycle - 1;
  ShiftListSurface(false);
  DrawSurfaceRow(0, View.TopItem, n);
}

void TouchList::DrawSurfaceRow(int32_t row, int32_t item, int32_t n) {
  if (item > n - 1) DrawLine(row, false, {}, true);
  else if (const std::string* text = ItemAt(item)) DrawLine(row, item == value_, *text);
}

void TouchList::GlideOrSlow() {
  const double rh = View.RowHeight;
  double& target = View.Target;
  if (target >= 0) {
    if (std::fabs(target - rh * View.TopItem) > kFarGlideRows * rh) {
      const int32_t row = num::IntDiv(target, rh).value_or(0);
      DrawList(target > rh * View.TopItem ? row - kGlideLeadRows : row + kGlideLeadRows);
    }
    Fast.Velocity = (target - (rh * View.TopItem + Fast.Offset)) / kGlideShare;
    if (std::fabs(Fast.Velocity) < kGlideDone) target = -1;
  } else {
    const double force = std::isfinite(DragForce) && DragForce > 0 ? DragForce : 0;
    if (Fast.VelocityPositive) Fast.Velocity = std::max(Fast.Velocity - force, 0.0);
    else Fast.Velocity = std::min(Fast.Velocity + force, 0.0);
  }
}

void TouchList::FollowFinger() {
  // The list follows the finger pixel for pixel, one frame behind, at any speed.
  if (Fast.Dragging) {
    SetVelocity(Fast.LastY - Fast.CurY);
    Fast.LastY = Fast.CurY;
    View.Target = -1;
  } else {
    if (MaxSpeed < 0 && !Fast.MaxSpeedWarned) {
      Fast.MaxSpeedWarned = true;
      WriteDebugLog("WARNING! TouchList " + Name() + ": MaxSpeed " + std::to_string(MaxSpeed) + " counts as 0");
    }
    const double most = std::max(MaxSpeed, 0);
    Fast.Velocity = std::clamp(Fast.Velocity, -most, most);
  }
}

bool TouchList::Sel(int32_t index) {
  if (index < 0 || index > Max()) return false;
  DrawItemOnRows(value_, false);
  DrawItemOnRows(index, true);
  value_ = index;
  View.ScrollPos = 0;
  View.ScrollText = GetDesc(index);
  View.ScrollTextWidth = TextWidth(View.ScrollText);
  PageCaption();
  return true;
}

void TouchList::DrawItemOnRows(int32_t item, bool selected) {
  const std::string* text = ItemAt(item);
  if (!text) return;
  const int64_t wrapped = int64_t{Max()} + 1 < View.LastRow ? 0 : WrappedRows();
  if (0 < wrapped && wrapped <= View.LastRow && item <= wrapped)
    DrawLine(static_cast<int32_t>(View.LastRow + item - wrapped + 1), selected, *text);
  if (View.TopItem <= item && item <= int64_t{View.TopItem} + View.LastRow) DrawLine(item - View.TopItem, selected, *text);
}

bool TouchList::FingerDown() {
  RefreshWinRect();
  if (!app().runtime) return false;
  const platform::InputRouter& input = app().runtime->Input();
  if (!input.ButtonDown(platform::kLeftButton)) return false;
  const platform::Rect& r = Fast.WinRect;
  const float cx = input.CursorX(), cy = input.CursorY();
  // Edges included.
  return cx >= r.x && cx <= static_cast<float>(r.Right64()) && cy >= r.y && cy <= static_cast<float>(r.Bottom64());
}

void TouchList::FastPointer(float x, float y) {
  if (!FastMode() || !View.LaidOut) return;
  if (FingerDown()) {
    if (!Fast.Dragging) {
      Fast.Dragging = true;
      Fast.DownY = y;
      Fast.DownX = x;
      Fast.LastY = y;
    }
  } else if (Fast.Dragging) {
    Fast.Dragging = false;
    Fast.UpY = y;
    Fast.UpX = x;
    if (std::fabs(Fast.DownX - Fast.UpX) > kFlickDistance && std::fabs(Fast.DownY - Fast.UpY) < View.RowHeight) {
      const auto swap = app().shell.Variables.Get("ilswaplr");
      const auto swapped = swap ? num::ParseSwitch(*swap, app().shell.DecimalComma) : std::nullopt;
      if (swapped) {
        const bool left = Fast.DownX > Fast.UpX;
        QueueEvent(left != *swapped ? "FLCK-" : "FLCK+");
      }
    } else if (View.RowHeight > 0) {
      const int64_t n = int64_t{Max()} + 1;
      int64_t k = int64_t{num::IntDiv(y + Fast.Offset, View.RowHeight).value_or(0)} + View.TopItem;
      bool go = true;
      if (k > Max()) {
        if (n < View.LastRow) go = false;
        else k -= n + (View.HasEndRow ? 1 : 0);
      }
      if (go && std::fabs(Fast.DownY - y) < kTapDistance) {
        const std::string index = std::to_string(k);
        if (k == value_) QueueEvent("SCLK" + index);
        Fast.Velocity = 0;
        if (k >= 0 && k <= Max() && Sel(static_cast<int32_t>(k))) {
          QueueEvent("CLCK" + index);
          QueueEvent("MDWN" + index);
        }
      }
      if (!go) return;
    }
  }
  Fast.CurY = y;
}

void TouchList::FastDoubleTouch() {
  if (std::fabs(Fast.Velocity) >= kStillSpeed || std::fabs(Fast.DownY - Fast.UpY) >= kDoubleTouchDistance) return;
  Fast.DownY = kPressTaken;
  const std::string index = std::to_string(value_);
  QueueEvent("DBCK" + index);
  QueueEvent("MDWN" + index);
}

}  // namespace dw
