#include "command/words/FocusWords.h"

#include "screen/frmSkin.h"
#include "shell/App.h"
#include "shell/StepCall.h"

namespace dw {
namespace {

// A word calling one focus member of the issuing screen; without a screen
// it does nothing.
template <void (frmSkin::*Member)()>
StageResult OnIssuingScreen(std::string&, ScreenHandle Screen, bool&) {
  if (frmSkin* screen = Screen.Get()) (screen->*Member)();
  return StageResult::Done;
}

// "getfocus": the issuing screen's window comes to the front and takes the
// keys, as after a touch on it.
StageResult GetFocusWord(std::string&, ScreenHandle Screen, bool&) {
  if (const frmSkin* screen = Screen.Get()) StepCall("getfocus", app().command.Hooks.SetForeground, screen->hWnd().id);
  return StageResult::Done;
}

}  // namespace

void RegisterFocusWords(WordTable& words) {
  words.Add("ctrlleft", OnIssuingScreen<&frmSkin::PrevFocus>);
  words.Add("ctrlright", OnIssuingScreen<&frmSkin::NextFocus>);
  words.Add("ctrlup", OnIssuingScreen<&frmSkin::CtrlUp>);
  words.Add("ctrldown", OnIssuingScreen<&frmSkin::CtrlDown>);
  words.Add("ctrlexec", OnIssuingScreen<&frmSkin::CtrlExec>);
  words.Add("getfocus", GetFocusWord);
}

}  // namespace dw
