/*
 * Flips the shared list move mode and ShiftState; each word toggles, so its effect depends on the
 * value it finds.
 */
#include "command/words/KeyboardStateWords.h"

#include "screen/SkinForm.h"
#include "shell/App.h"

namespace dw {
namespace {

// ShiftState: 0 normal, 1 shift for one character, 2 caps lock.
constexpr int kShiftOnce = 1;
constexpr int kCapsLock = 2;

StageResult Move(std::string&, ScreenHandle Screen, bool&) {
  CommandState& cs = app().command;
  // The mode flips before the screen is looked at, so it changes even with no screen.
  cs.ListMoveMode = !cs.ListMoveMode;
  const SkinForm* s = Screen.Get();
  return s && s->Tag == "radio_menu_function.skin" ? StageResult::ExitPath : StageResult::Done;
}

StageResult Shift(std::string&, ScreenHandle, bool&) {
  int& shift = app().command.ShiftState;
  // Any state but 0 goes to 0, so "shift" also ends caps lock: 2 becomes 0, not 1.
  shift = shift == 0 ? kShiftOnce : 0;
  return StageResult::Done;
}

StageResult CapsLock(std::string&, ScreenHandle, bool&) {
  int& shift = app().command.ShiftState;
  shift = shift == kCapsLock ? 0 : kCapsLock;
  return StageResult::Done;
}

}  // namespace

void RegisterKeyboardStateWords(WordTable& simpleWords) {
  simpleWords.Add("move", Move);
  simpleWords.Add("shift", Shift);
  simpleWords.Add("shiftlock", CapsLock);
  simpleWords.Add("caps", CapsLock);
}

}  // namespace dw
