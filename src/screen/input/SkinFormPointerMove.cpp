// Pointer movement on a screen: a finger leaving the pressed button ends the
// press there, a drag on the jog wheel goes to the wheel, and the focus (the
// lit button) follows the pointer. The focus ring moves the focus through
// here too, with the centre of the button it goes to.
#include "draw/TouchWheel.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {

void SkinForm::Form_MouseMove(int Button, int Shift, float X, float Y) {
  // Repeated reports of one point are dropped before any other work; so is
  // a screen's first move to exactly (0, 0).
  if (Tag != app().screen.CurScreen || app().draw.GestureShown || (X == LastMoveX && Y == LastMoveY)) return;
  LastMoveX = X;
  LastMoveY = Y;
  Step("Form_MouseMove", [&] { HandleIdle("Form_MouseMove"); });

  // A held focus label (its word in lower case) keeps repeating wherever
  // the finger goes; a button's press ends when the finger leaves it.
  if (!PressedCommand.empty() && FocusIndex > 0 && !PressedCommand.starts_with("\"ctrl") &&
      !InButton(FocusIndex, X, Y)) {
    const int left = FocusIndex;
    Step("Form_MouseMove", [&] {
      PaintNormalLook(left);
      RedrawButton(left, false);
    });
    if (static_cast<size_t>(left) < Buttons.size() &&
        text::ToUpper(Buttons[static_cast<size_t>(left)].Command) == PressedCommand)
      PressedCommand.clear();
  }

  if (ShowTW && Button == 1 && PressedCommand.empty() && InWheel(X, Y)) {
    Step("Form_MouseMove", [&] { TW->MouseMove(Button, Shift, X - static_cast<float>(TW->Bounds().x), Y - static_cast<float>(TW->Bounds().y)); });
    return;
  }

  for (size_t at = 1; at < Buttons.size(); ++at) {
    const int i = static_cast<int>(at);
    if (i == FocusIndex || !InButton(i, X, Y)) continue;
    // Overlapping buttons: the focused one keeps the focus while it holds
    // the point.
    std::optional<WorkRectangle> old;
    if (FocusIndex > 0) {
      if (InButton(FocusIndex, X, Y)) return;
      const int before = FocusIndex;
      Step("Form_MouseMove", [&] { PaintNormalLook(before); });
      old = ButtonPixels(before);
    }
    Step("Form_MouseMove", [&] { PaintHighlightLook(i); });
    if (auto r = ButtonPixels(i)) app().screen.WorkRect = *r;
    FocusIndex = static_cast<int16_t>(i);
    if (IsSliderButton(i))
      if (auto n = num::ToInt16(num::LeadingNumber(Buttons[at].SecondText))) CurrSlide = *n;
    const WorkRectangle o = old.value_or(WorkRectangle{});
    Step("Form_MouseMove", [&] { Redraw(o.Left, o.Top, o.Right - o.Left, o.Bottom - o.Top); });
    const WorkRectangle n = app().screen.WorkRect;
    Step("Form_MouseMove", [&] { Redraw(n.Left, n.Top, n.Right - n.Left, n.Bottom - n.Top); });
    return;
  }
}

}  // namespace dw
