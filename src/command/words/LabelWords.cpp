/*
 * Carries out the label verbs by splitting the command into fields, checking the number, id or
 * truth value, and passing the rest to a screen or a service. The code verbs and "switchlabel" act
 * on the issuing screen, "setlabel" and "showlabel" on the current one. Each verb returns None
 * whether or not a label changed.
 */
#include "command/words/LabelWords.h"

#include "command/CommandFields.h"
#include "command/words/ItemCommandArgs.h"
#include "screen/LabelControl.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {

namespace {

// Built on first use, so the service can be installed at any point of start-up; until then it is
// empty.
CustomGpsFieldService& CustomGpsField() {
  static CustomGpsFieldService service;
  return service;
}

}  // namespace

void InstallCustomGpsField(CustomGpsFieldService service) { CustomGpsField() = std::move(service); }

StageResult SwitchLabelCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  const auto n = itemargs::ItemNumber(f, 1);
  SkinForm* screen = itemargs::Issuing(Screen);
  if (n && screen) screen->SwitchLabel(*n);
  return StageResult::None;
}

StageResult SetLabelCommand(std::string& Cmd, ScreenHandle, bool&) {
  const auto f = SplitFields(Cmd);
  // The label service finds the current screen itself.
  if (f.size() >= 3) {
    const auto& setLabel = app().screen.Services.refresh.SetLabelByTag;
    // The name is lower-cased and just field 2 is shown, so a ";" in the text ends it, unlike the
    // raw code of "setlabelcode".
    if (setLabel) Step("Exec", [&] { setLabel(text::ToLower(f[1]), f[2]); });
  }
  // Outside the size check, so the service may receive fewer than three fields.
  if (const CustomGpsFieldService& gps = CustomGpsField()) Step("Exec", [&] { gps(f); });
  return StageResult::None;
}

StageResult SetLabelCodeCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  const auto n = itemargs::ItemNumber(f, 1);
  SkinForm* screen = itemargs::Issuing(Screen);
  // A number that names no label control fails this, the only step.
  if (n && screen) screen->SetLabel(*n, RawRestAfterField1(Cmd, f));
  return StageResult::None;
}

StageResult SetLabelCodeIdCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  const auto id = itemargs::ItemId(f, 1);
  SkinForm* screen = itemargs::Issuing(Screen);
  if (!id || !screen) return StageResult::None;
  const std::string code = RawRestAfterField1(Cmd, f);
  // A count that gives no 32-bit number becomes 0 and the loop does nothing; labels are numbered
  // from 1.
  const int count = num::ToInt32(num::LeadingNumber(screen->GetLabelCount())).value_or(0);
  // Every label with the id is changed; one whose id or control cannot be
  // reached is passed over.
  for (int i = 1; i <= count; ++i)
    Step("Exec", [&] {
      if (screen->GetLabelID(i) == *id) screen->SetLabel(i, code);
    });
  return StageResult::None;
}

StageResult ShowLabelCommand(std::string& Cmd, ScreenHandle, bool&) {
  const auto f = SplitFields(Cmd);
  const auto n = itemargs::ItemNumber(f, 1);
  const auto visible = itemargs::TruthValue(f, 2);
  SkinForm* screen = CurrentScreen();
  if (!n || !visible || !screen) return StageResult::None;
  if (LabelControl* label = screen->ScrLbl(*n)) label->SetVisible(*visible);
  return StageResult::None;
}

}  // namespace dw
