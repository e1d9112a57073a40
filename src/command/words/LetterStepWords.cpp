#include "command/words/LetterStepWords.h"

#include <cstdint>
#include <optional>
#include <string>

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

std::optional<char32_t> Initial(std::string_view text) {
  if (text.empty()) return std::nullopt;
  size_t i = 0;
  return text::DecodeUtf8At(text, i);
}

// Code points that stand for no character: the surrogate halves and what
// lies past the last plane.
bool IsCharacter(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

TouchList* FocusedList(const ScreenHandle& Screen) {
  const SkinForm* screen = Screen.Get();
  return screen ? screen->CurrControl : nullptr;
}

// "skipto;" then selects the first row that begins with the next character.
StageResult SkipLetter(std::string& Cmd, ScreenHandle Screen, bool&) {
  const TouchList* list = FocusedList(Screen);
  if (!list) return StageResult::None;
  const std::optional<char32_t> initial = Initial(list->Text());
  if (!initial || !IsCharacter(*initial + 1)) return StageResult::None;
  std::string next;
  text::AppendUtf8(next, *initial + 1);
  Cmd = "skipto;" + next;
  return StageResult::None;
}

// A row without an initial sorts before every letter.
char32_t RowCode(const TouchList& list, int32_t row) { return Initial(list.GetItem(row)).value_or(0); }

StageResult PrevLetter(std::string&, ScreenHandle Screen, bool&) {
  TouchList* list = FocusedList(Screen);
  if (!list) return StageResult::None;
  const std::optional<char32_t> initial = Initial(list->Text());
  if (!initial) return StageResult::None;
  char32_t u = *initial;
  // The digits and the signs up to "A" are one group, found at the top.
  if (app().shell.groupnumbers && u > 46 && u < 66 && list->Value() > 0) {
    list->SetValue(0);
    return StageResult::Done;
  }
  int32_t r = list->Value() - 1;
  while (r >= 0 && RowCode(*list, r) >= u) --r;
  if (r < 0) {
    if (!app().shell.circularlist) return StageResult::Done;
    r = list->Max();
  }
  u = RowCode(*list, r);
  // Back to the first row of the run whose initials are not below u.
  while (r >= 0 && RowCode(*list, r) >= u) --r;
  list->SetValue(r + 1);
  return StageResult::Done;
}

}  // namespace

void RegisterLetterStepWords(WordTable& simpleWords) {
  simpleWords.Add("skipletter", SkipLetter);
  simpleWords.Add("prevletter", PrevLetter);
}

}  // namespace dw
