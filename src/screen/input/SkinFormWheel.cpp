// The jog wheel on a screen: turning it moves the current list's selection,
// pressing one of its zones runs that zone's command from the wheel line.
#include <string>
#include <vector>

#include "command/Exec.h"
#include "draw/TouchWheel.h"
#include "platform/forms/Form.h"
#include "screen/SkinForm.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {
constexpr int kHighestZone = 17;
constexpr int kFirstHoldZone = 9;
// The wheel line: fields 1 to 4 its place, field 5 + zone a zone's command.
constexpr size_t kFirstZoneField = 5;
}  // namespace

TouchWheel& SkinForm::LoadWheel() {
  if (TW) return *TW;
  TW = &window_->Add<TouchWheel>("TW");
  const ScreenHandle h = self_;
  TW->Change = [h] {
    if (SkinForm* f = h.Get()) f->WheelChange();
  };
  TW->Click = [h](int16_t index) {
    if (SkinForm* f = h.Get()) f->WheelClick(index);
  };
  return *TW;
}

// The range is taken from the list on every change, so a list that grew or
// shrank reaches the wheel with the next turn.
void SkinForm::WheelChange() {
  // Turning the wheel does not end an idle phase.
  Step("TW_Change", [&] { HandleIdle("TW_Change"); });
  if (!CurrControl || !TW) return;
  TouchList& list = *CurrControl;
  Step("TW_Change", [&] { TW->SetMax(list.Max()); });
  Step("TW_Change", [&] {
    if (auto value = num::ToInt32(TW->Value())) list.SetValue(*value);
  });
}

void SkinForm::WheelClick(int Index) {
  Step("TW_Click", [&] { HandleIdle("TW_Click"); });
  if (!TW || Index < 0 || Index > kHighestZone) return;
  const std::vector<std::string_view> fields = text::SplitAt(TW->Tag, ',');
  const size_t at = kFirstZoneField + static_cast<size_t>(Index);
  if (at >= fields.size()) return;
  // The command stands in double quotes; a field with nothing between its
  // first and last character runs nothing.
  const std::string command(fields[at]);
  if (text::CharCount(command) <= 2) return;
  bool repeat = Index >= kFirstHoldZone;
  Step("TW_Click", [&] { Exec(command, self_, repeat); });
}

}  // namespace dw
