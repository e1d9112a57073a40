// Pointer movement on a screen: a finger leaving the pressed button ends the
// press there, a drag on the jog wheel goes to the wheel, and the focus (the
// lit button) follows the pointer. The focus ring moves the focus through
// here too, with the centre of the button it goes to.
#include "draw/TouchWheel.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {

void SkinForm::Form_MouseMove(int Button, int Shift, float X, float Y) {
  Parts& parts = *parts_;
  // Repeated reports of one point are dropped before any other work; so is
  // a screen's first move to exactly (0, 0).
  if (Tag != app().screen.CurScreen || app().draw.GestureShown || (X == parts.LastMoveX && Y == parts.LastMoveY)) return;
  parts.LastMoveX = X;
  parts.LastMoveY = Y;
  Step("Form_MouseMove", [&] { HandleIdle("Form_MouseMove"); });

  // A held focus label (its word in lower case) keeps repeating wherever
  // the finger goes; a button's press ends when the finger leaves it.
  if (!parts.PressedCommand.empty() && parts.FocusIndex > 0 && !parts.PressedCommand.starts_with("\"ctrl") &&
      !parts.InButton(parts.FocusIndex, X, Y)) {
    const int left = parts.FocusIndex;
    Step("Form_MouseMove", [&] {
      parts.PaintNormalLook(left);
      parts.RedrawButton(left, false);
    });
    if (static_cast<size_t>(left) < parts.Buttons.size() &&
        text::ToUpper(parts.Buttons[static_cast<size_t>(left)].Command) == parts.PressedCommand)
      parts.PressedCommand.clear();
  }

  if (ShowTW && Button == 1 && parts.PressedCommand.empty() && parts.InWheel(X, Y)) {
    Step("Form_MouseMove", [&] { TW->MouseMove(Button, Shift, X - static_cast<float>(TW->Bounds().x), Y - static_cast<float>(TW->Bounds().y)); });
    return;
  }

  for (size_t at = 1; at < parts.Buttons.size(); ++at) {
    const int i = static_cast<int>(at);
    if (i == parts.FocusIndex || !parts.InButton(i, X, Y)) continue;
    // Overlapping buttons: the focused one keeps the focus while it holds
    // the point.
    std::optional<WorkRectangle> old;
    if (parts.FocusIndex > 0) {
      if (parts.InButton(parts.FocusIndex, X, Y)) return;
      const int before = parts.FocusIndex;
      Step("Form_MouseMove", [&] { parts.PaintNormalLook(before); });
      old = parts.ButtonPixels(before);
    }
    Step("Form_MouseMove", [&] { parts.PaintHighlightLook(i); });
    if (auto r = parts.ButtonPixels(i)) app().screen.WorkRect = *r;
    parts.FocusIndex = static_cast<int16_t>(i);
    if (parts.IsSliderButton(i))
      if (auto n = num::ToInt16(num::LeadingNumber(parts.Buttons[at].SecondText))) CurrSlide = *n;
    const WorkRectangle o = old.value_or(WorkRectangle{});
    Step("Form_MouseMove", [&] { Redraw(o.Left, o.Top, o.Right - o.Left, o.Bottom - o.Top); });
    const WorkRectangle n = app().screen.WorkRect;
    Step("Form_MouseMove", [&] { Redraw(n.Left, n.Top, n.Right - n.Left, n.Bottom - n.Top); });
    return;
  }
}

}  // namespace dw
