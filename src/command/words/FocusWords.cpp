#include "command/words/FocusWords.h"

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/StepCall.h"

namespace dw {
namespace {

// A word calling one focus member of the issuing screen; without a screen
// it does nothing.
template <void (SkinForm::*Member)()>
StageResult OnIssuingScreen(std::string&, ScreenHandle Screen, bool&) {
  if (SkinForm* screen = Screen.Get()) (screen->*Member)();
  return StageResult::Done;
}

// "getfocus": the issuing screen's window comes to the front and takes the
// keys, as after a touch on it.
StageResult GetFocusWord(std::string&, ScreenHandle Screen, bool&) {
  if (const SkinForm* screen = Screen.Get()) StepCall("getfocus", app().command.Hooks.SetForeground, screen->hWnd().id);
  return StageResult::Done;
}

}  // namespace

void RegisterFocusWords(WordTable& words) {
  words.Add("ctrlleft", OnIssuingScreen<&SkinForm::PrevFocus>);
  words.Add("ctrlright", OnIssuingScreen<&SkinForm::NextFocus>);
  words.Add("ctrlup", OnIssuingScreen<&SkinForm::CtrlUp>);
  words.Add("ctrldown", OnIssuingScreen<&SkinForm::CtrlDown>);
  words.Add("ctrlexec", OnIssuingScreen<&SkinForm::CtrlExec>);
  words.Add("getfocus", GetFocusWord);
}

}  // namespace dw
