#include "command/words/FocusWords.h"

#include "screen/frmSkin.h"

namespace dw {
namespace {

// A word calling one focus member of the issuing screen; without a screen
// it does nothing.
template <void (frmSkin::*Member)()>
StageResult OnIssuingScreen(std::string&, ScreenHandle Screen, bool&) {
  if (frmSkin* screen = Screen.Get()) (screen->*Member)();
  return StageResult::Done;
}

}  // namespace

void RegisterFocusWords(WordTable& words) {
  words.Add("ctrlleft", OnIssuingScreen<&frmSkin::PrevFocus>);
  words.Add("ctrlright", OnIssuingScreen<&frmSkin::NextFocus>);
  words.Add("ctrlup", OnIssuingScreen<&frmSkin::CtrlUp>);
  words.Add("ctrldown", OnIssuingScreen<&frmSkin::CtrlDown>);
  words.Add("ctrlexec", OnIssuingScreen<&frmSkin::CtrlExec>);
}

}  // namespace dw
