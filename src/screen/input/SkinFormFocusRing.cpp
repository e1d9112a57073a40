// The focus ring: without touching the screen, the focus moves through the
// screen's buttons and shown lists. Forward it runs through buttons 1 to the
// last, then the custom, phone, browser and play lists, then button 1 again.
#include <limits>

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

// FocusIndex values of the lists.
constexpr int kRingPL = -1;
constexpr int kRingDL = -2;
constexpr int kPB = -3;
constexpr int kCL = -4;

}  // namespace

int SkinForm::ButtonCount() const { return static_cast<int>(Buttons.size()) - 1; }

bool SkinForm::ListTakes(bool shown, TouchList* list) {
  if (shown) CurrControl = list;
  return shown;
}

void SkinForm::NextFocus() {
  Step("NextFocus", [&] { HandleIdle("NextFocus"); });
  int n = FocusIndex;
  if (n == kRingPL) n = 0;
  ++n;
  if (n > ButtonCount()) n = kCL;
  // Each list not shown passes the focus on to the next one.
  if (n == kCL && !ListTakes(ShowCL, CL)) n = kPB;
  if (n == kPB && !ListTakes(ShowPB, PB)) n = kRingDL;
  if (n == kRingDL && !ListTakes(ShowDL, DL)) n = kRingPL;
  if (n == kRingPL && !ListTakes(ShowPL, PL)) n = 1;
  MoveFocus(n);
}

void SkinForm::PrevFocus() {
  Step("PrevFocus", [&] { HandleIdle("PrevFocus"); });
  int n = FocusIndex;
  if (n == 1) n = 0;
  --n;
  if (n < kCL) n = ButtonCount();
  if (n == kRingPL && !ListTakes(ShowPL, PL)) n = kRingDL;
  if (n == kRingDL && !ListTakes(ShowDL, DL)) n = kPB;
  if (n == kPB && !ListTakes(ShowPB, PB)) n = kCL;
  if (n == kCL && !ListTakes(ShowCL, CL)) n = ButtonCount();
  MoveFocus(n);
}

void SkinForm::MoveFocus(int n) {
  if (n < 1) {
    // A list takes the focus; it shows no mark of its own.
    if (FocusIndex > 0) {
      const int left = FocusIndex;
      Step("Focus", [&] { PaintLostFocus(left); });
    }
    FocusIndex = static_cast<int16_t>(n);
    return;
  }
  // A pointer move to the button's centre lights it and takes the focus
  // there. A button that does not exist moves nothing.
  if (n > ButtonCount() || OW == 0 || OH == 0) return;
  const ButtonItem& b = Buttons[static_cast<size_t>(n)];
  const double x = (b.Left + b.Width / 2.0) * W / OW;
  const double y = (b.Top + b.Height / 2.0) * H / OH;
  // The move is the ring's, not a repeated report of the pointer: coming
  // back to the button it left (its centre the last point) must count.
  LastMoveX = LastMoveY = std::numeric_limits<float>::quiet_NaN();
  Form_MouseMove(0, 0, static_cast<float>(x), static_cast<float>(y));
}

// The button giving the focus to a list goes back to its normal look; a
// slider's touch area is drawn by the sliders.
void SkinForm::PaintLostFocus(int i) {
  if (IsSliderButton(i)) UpdateSliders();
  else PaintButtonLayer(i, 0);
  if (const auto r = ButtonPixels(i)) {
    app().screen.WorkRect = *r;
    Redraw(r->Left, r->Top, r->Right - r->Left, r->Bottom - r->Top);
  }
}

}  // namespace dw
