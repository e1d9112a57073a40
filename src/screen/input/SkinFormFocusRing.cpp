// The focus ring: without touching the screen, the focus moves through the
// screen's buttons and shown lists. Forward it runs through buttons 1 to the
// last, then the custom, phone, browser and play lists, then button 1 again.
#include <limits>

#include "screen/SkinFormParts.h"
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

int SkinForm::Parts::ButtonCount() const { return static_cast<int>(Buttons.size()) - 1; }

bool SkinForm::Parts::ListTakes(bool shown, TouchList* list) {
  if (shown) owner.CurrControl = list;
  return shown;
}

void SkinForm::NextFocus() {
  Parts& parts = *parts_;
  Step("NextFocus", [&] { HandleIdle("NextFocus"); });
  int n = parts.FocusIndex;
  if (n == kRingPL) n = 0;
  ++n;
  if (n > parts.ButtonCount()) n = kCL;
  // Each list not shown passes the focus on to the next one.
  if (n == kCL && !parts.ListTakes(ShowCL, CL)) n = kPB;
  if (n == kPB && !parts.ListTakes(ShowPB, PB)) n = kRingDL;
  if (n == kRingDL && !parts.ListTakes(ShowDL, DL)) n = kRingPL;
  if (n == kRingPL && !parts.ListTakes(ShowPL, PL)) n = 1;
  parts.MoveFocus(n);
}

void SkinForm::PrevFocus() {
  Parts& parts = *parts_;
  Step("PrevFocus", [&] { HandleIdle("PrevFocus"); });
  int n = parts.FocusIndex;
  if (n == 1) n = 0;
  --n;
  if (n < kCL) n = parts.ButtonCount();
  if (n == kRingPL && !parts.ListTakes(ShowPL, PL)) n = kRingDL;
  if (n == kRingDL && !parts.ListTakes(ShowDL, DL)) n = kPB;
  if (n == kPB && !parts.ListTakes(ShowPB, PB)) n = kCL;
  if (n == kCL && !parts.ListTakes(ShowCL, CL)) n = parts.ButtonCount();
  parts.MoveFocus(n);
}

void SkinForm::Parts::MoveFocus(int n) {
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
  if (n > ButtonCount() || owner.OW == 0 || owner.OH == 0) return;
  const ButtonItem& b = Buttons[static_cast<size_t>(n)];
  const double x = (b.Left + b.Width / 2.0) * owner.W / owner.OW;
  const double y = (b.Top + b.Height / 2.0) * owner.H / owner.OH;
  // The move is the ring's, not a repeated report of the pointer: coming
  // back to the button it left (its centre the last point) must count.
  LastMoveX = LastMoveY = std::numeric_limits<float>::quiet_NaN();
  owner.Form_MouseMove(0, 0, static_cast<float>(x), static_cast<float>(y));
}

// The button giving the focus to a list goes back to its normal look; a
// slider's touch area is drawn by the sliders.
void SkinForm::Parts::PaintLostFocus(int i) {
  if (IsSliderButton(i)) owner.UpdateSliders();
  else PaintButtonLayer(i, 0);
  if (const auto r = ButtonPixels(i)) {
    app().screen.WorkRect = *r;
    owner.Redraw(r->Left, r->Top, r->Right - r->Left, r->Bottom - r->Top);
  }
}

}  // namespace dw
