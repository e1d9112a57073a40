// The focused item driven by keys: up and down step the focused slider or
// the current list, and "exec" runs the focused button or opens the focused
// list's selected row.
#include <algorithm>
#include <cstdint>

#include "command/Exec.h"
#include "screen/SkinFormParts.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

// FocusIndex values of the lists that open a row.
constexpr int kPL = -1;
constexpr int kDL = -2;
// Only a slider's own touch area, exactly as the slider line makes it.
constexpr const char* kSliderCommand = "\"SLIDER\"";

}  // namespace

void SkinForm::CtrlUp() {
  Step("CtrlUp", [&] { HandleIdle("CtrlUp"); });
  parts_->StepFocused(2, -1);
}

void SkinForm::CtrlDown() {
  Step("CtrlDown", [&] { HandleIdle("CtrlDown"); });
  parts_->StepFocused(1, 1);
}

void SkinForm::Parts::StepFocused(int sliderMode, int listStep) {
  const bool button = FocusIndex >= 1 && FocusIndex <= ButtonCount();
  if (button && Buttons[static_cast<size_t>(FocusIndex)].Command == kSliderCommand) {
    Step("SetSlider", [&] { SetSlider(0, sliderMode); });
    return;
  }
  if (FocusIndex == 0 || FocusIndex > ButtonCount() || !owner.CurrControl) return;
  TouchList& list = *owner.CurrControl;
  const int64_t to = std::clamp<int64_t>(int64_t{list.Value()} + listStep, INT32_MIN, INT32_MAX);
  Step("CtrlUpDown", [&] { list.SetValue(static_cast<int32_t>(to)); });
}

void SkinForm::CtrlExec() {
  Parts& parts = *parts_;
  // Idle ends quietly: no "IDLEEND" event.
  IDLECount = 0;
  app().screen.IdleFaded = false;
  if (parts.FocusIndex >= 1 && parts.FocusIndex <= parts.ButtonCount()) {
    // The command as stored: no press event, no pressed look, and a
    // keyboard key's command rather than its character.
    std::string command = parts.Buttons[static_cast<size_t>(parts.FocusIndex)].Command;
    Step("CtrlExec", [&] { Exec(std::move(command), Handle()); });
  } else if (parts.FocusIndex == kPL) {
    Step("CtrlExec", [&] { if (PL) PL_DBLClick(PL->Value()); });
  } else if (parts.FocusIndex == kDL) {
    Step("CtrlExec", [&] { if (DL) DL_DBLClick(DL->Value()); });
  }
}

}  // namespace dw
