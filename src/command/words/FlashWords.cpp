/*
 * Passes values to a screen's Flash movies and shows or hides one. SetFlashVarCommand works on the
 * issuing screen, ShowFlashCommand on the current one, and both leave silently when a field or the
 * screen is missing.
 */
#include "command/words/FlashWords.h"

#include "command/CommandFields.h"
#include "command/words/ItemCommandArgs.h"
#include "draw/Flash.h"
#include "screen/SkinForm.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {

StageResult SetFlashVarCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const auto f = SplitFields(Cmd);
  const auto name = itemargs::Field(f, 1);
  const auto value = itemargs::Field(f, 2);
  SkinForm* screen = itemargs::Issuing(Screen);
  // Only a missing field stops the command; a value that is present but empty is still passed on.
  if (!name || !value || !screen) return StageResult::None;
  const std::string upper = text::ToUpper(*name);
  // Element 0 is the template the movies are made from, never a movie.
  for (size_t i = 1; i < screen->SF.size(); ++i)
    if (Flash* movie = screen->SF[i]) Step("Exec", [&] { movie->SetVar(upper, std::string(*value)); });
  return StageResult::None;
}

StageResult ShowFlashCommand(std::string& Cmd, ScreenHandle, bool&) {
  const auto f = SplitFields(Cmd);
  const auto n = itemargs::ItemNumber(f, 1);
  const auto visible = itemargs::TruthValue(f, 2);
  SkinForm* screen = CurrentScreen();
  if (!n || !visible || !screen) return StageResult::None;
  // With three elements in SF, 1 and 2 are accepted; 0, the template, and 3 are refused.
  if (*n < 1 || static_cast<size_t>(*n) >= screen->SF.size()) return StageResult::None;
  if (Flash* movie = screen->SF[static_cast<size_t>(*n)]) movie->SetVisible(*visible);
  return StageResult::None;
}

}  // namespace dw
