/*
 * Carries out the on-screen keyboard's editing words on text box 0 of the issuing screen.
 * Backspace and the caret words also send their key to an outside program, whether or not a box is
 * shown. SwitchDirection serves two words and alternates through DirectionToggle, which all
 * screens share.
 */
#include "command/words/KeyboardEditWords.h"

#include <string>

#include "platform/forms/TextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"

namespace dw {
namespace {

// Windows virtual-key codes that tell the left key from the right one.
constexpr int kLeftControl = 162;
constexpr int kRightShift = 161;
constexpr int kLeftShift = 160;

// Text box 0 when the screen shows it.
platform::TextBox* ShownBox(const ScreenHandle& Screen) {
  const SkinForm* screen = Screen.Get();
  if (!screen || screen->txt.empty() || !screen->txt[0]) return nullptr;
  return screen->txt[0]->Visible() ? screen->txt[0] : nullptr;
}

// Keys go out only while the keyboard's target is "apposk"; otherwise this does nothing.
void SendToProgram(const std::string& keys) {
  const CommandState& cs = app().command;
  if (cs.OSKTarget == "apposk" && cs.Hooks.SendKeysToApp) cs.Hooks.SendKeysToApp(keys);
}

StageResult Backspace(std::string&, ScreenHandle Screen, bool&) {
  // Selects the character before the caret and replaces it with nothing: in "abcd" with the caret
  // at 2, "b" goes and the caret ends at 1. At 0 the box stays as it is, but the key is still sent
  // below.
  if (platform::TextBox* box = ShownBox(Screen); box && box->SelStart() > 0) {
    const int caret = box->SelStart();
    box->SetSelStart(caret - 1);
    box->SetSelLength(1);
    box->SetSelText("");
    box->SetSelStart(caret - 1);
  }
  SendToProgram("{BS}");
  return StageResult::Done;
}

// The box clamps the caret to the text, so the ends hold it.
StageResult CaretLeft(std::string&, ScreenHandle Screen, bool&) {
  if (platform::TextBox* box = ShownBox(Screen); box && box->SelStart() > 0) box->SetSelStart(box->SelStart() - 1);
  SendToProgram("{LEFT}");
  return StageResult::Done;
}

StageResult CaretRight(std::string&, ScreenHandle Screen, bool&) {
  if (platform::TextBox* box = ShownBox(Screen)) box->SetSelStart(box->SelStart() + 1);
  SendToProgram("{RIGHT}");
  return StageResult::Done;
}

StageResult ClearText(std::string&, ScreenHandle Screen, bool&) {
  // Unlike the words above, this one sends nothing to the outside program.
  if (platform::TextBox* box = ShownBox(Screen)) box->SetText("");
  return StageResult::Done;
}

// Ctrl with the right Shift reads right to left, with the left Shift left
// to right: the combination an edit field switches its direction by.
void PressDirectionKeys(bool leftShift) {
  const CommandHooks& hooks = app().command.Hooks;
  if (!hooks.KeyEvent) return;
  const int shift = leftShift ? kLeftShift : kRightShift;
  // Shift goes down and up while Ctrl is held, so that the two count as one combination, and no
  // key is left pressed.
  hooks.KeyEvent(kLeftControl, true);
  hooks.KeyEvent(shift, true);
  hooks.KeyEvent(shift, false);
  hooks.KeyEvent(kLeftControl, false);
}

StageResult SwitchDirection(std::string&, ScreenHandle Screen, bool&) {
  SkinForm* screen = Screen.Get();
  platform::TextBox* box = ShownBox(Screen);
  const bool program = screen && !screen->AppName.empty();
  // Leaves before the toggle flips, so a word with nothing to act on does not upset the
  // alternation.
  if (!box && !program) return StageResult::Done;
  CommandState& cs = app().command;
  // The old value decides this turn: false means right Shift or right-to-left, and the next call
  // gets left Shift or left-to-right.
  const bool leftShift = cs.DirectionToggle;
  cs.DirectionToggle = !cs.DirectionToggle;
  if (!program) {
    box->SetRightToLeft(!leftShift);
    return StageResult::Done;
  }
  // Key events reach the window in front, so the program is brought there first and the issuing
  // screen returns afterwards.
  if (cs.Hooks.SetForeground) cs.Hooks.SetForeground(cs.ExtAppWnd);
  PressDirectionKeys(leftShift);
  if (cs.Hooks.SetForeground) cs.Hooks.SetForeground(screen->hWnd().id);
  return StageResult::Done;
}

}  // namespace

void RegisterKeyboardEditWords(WordTable& ownWords) {
  ownWords.Add("backspace", Backspace);
  ownWords.Add("left", CaretLeft);
  ownWords.Add("right", CaretRight);
  ownWords.Add("cleartext", ClearText);
  ownWords.Add("lefttoright", SwitchDirection);
  ownWords.Add("righttoleft", SwitchDirection);
}

}  // namespace dw
