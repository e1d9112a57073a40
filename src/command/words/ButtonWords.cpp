/*
 * Each handler splits the command text, reads its target from field 1 and looks up the issuing
 * screen, and changes a button only when all of these are there. The answer is None on every path,
 * so the caller cannot tell a skipped command from a completed one.
 */
#include "command/words/ButtonWords.h"

#include "command/CommandFields.h"
#include "command/words/ItemCommandArgs.h"
#include "screen/SkinForm.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {

StageResult SwitchButtonCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  const auto n = itemargs::ItemNumber(f, 1);
  SkinForm* screen = itemargs::Issuing(Screen);
  if (n && screen) screen->SwitchButton(*n);
  return StageResult::None;
}

StageResult SetButtonCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  const auto n = itemargs::ItemNumber(f, 1);
  SkinForm* screen = itemargs::Issuing(Screen);
  // A number that names no button fails this, the only step.
  if (n && screen) screen->SetButton(*n, RawRestAfterField1(Cmd, f));
  return StageResult::None;
}

StageResult SetButtonIdCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  const auto id = itemargs::ItemId(f, 1);
  // Only this field is stored: "setbuttonid;7;load;a.skin" leaves the buttons with "load", where
  // setbutton would keep "load;a.skin".
  const auto command = itemargs::Field(f, 2);
  SkinForm* screen = itemargs::Issuing(Screen);
  if (!id || !command || !screen) return StageResult::None;
  // A count that does not fit 32 bits becomes 0, and the loop is skipped.
  const int count = num::ToInt32(num::LeadingNumber(screen->GetButtonCount())).value_or(0);
  // Buttons count from 1, and the loop goes on after a match because several buttons may share an
  // id.
  for (int i = 1; i <= count; ++i)
    Step("Exec", [&] {
      if (screen->GetButtonID(i) == *id) screen->SetButton(i, std::string(*command));
    });
  return StageResult::None;
}

}  // namespace dw
