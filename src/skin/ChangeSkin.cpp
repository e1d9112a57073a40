#include "skin/ChangeSkin.h"

#include "command/words/ScreenChangeSteps.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "skin/CheckSkinFolder.h"
#include "skin/SkinFolderSwitch.h"

namespace dw {
namespace {

// Whether the folder may be switched to; a refusal is reported (for an
// automatic switch once per folder).
bool MayUse(const std::string& which, const std::string& folder, bool automatic) {
  auto& refused = app().skin.RefusedAutoFolders;
  const auto known = refused.find(folder);
  const bool didNotLoad = known != refused.end() && known->second;
  if (automatic && didNotLoad) return false;
  const auto reason = CheckSkinFolder(folder);
  if (!reason) {
    if (known != refused.end() && !didNotLoad) refused.erase(known);
    return true;
  }
  if (!automatic || known == refused.end()) ReportSkinFolderRefusal(which, folder, *reason);
  if (automatic) refused[folder] = false;
  return false;
}

}  // namespace

std::string ChooseSkinFolder(const std::string& which) {
  const auto& s = app().shell;
  const std::string word = text::ToLower(which);
  if (word == "nightskin") return s.nightskin;
  return word == "dayskin" || s.skinpath == s.nightskin ? s.dayskin : s.nightskin;
}

bool ChangeSkin(const std::string& which, SkinForm& screen, bool automatic) {
  const auto& s = app().shell;
  if (s.nightskin.empty()) return false;
  // The folder is chosen and checked before anything is torn down.
  const std::string folder = ChooseSkinFolder(which);
  if (!MayUse(which, folder, automatic)) return false;

  if (!screen.AppName.empty()) ShowAppWindow(screen.AppName, true);
  app().command.CommandQueue.Add("\"ONSKINEND\"");
  SkinFolderSwitch change(which, s.skinpath, false);
  SetSkinPath(folder);
  const SkinSwitchHooks& hooks = app().skin.Switch;
  change.Do("frmMP", hooks.UnloadVideoForm);
  app().radio.ScanCounter = -1;
  change.Do("TimerDraw", hooks.StopGestureTracking);
  CopyCat();
  change.Do("plgmgr_UnloadPlugins", [&] { hooks.UnloadPlugins(false); });
  change.ReleaseScreens();
  const auto built = change.BuildMainMenu(true);
  change.ResetHistory();
  change.SetUpMapScreen();
  change.RemoveSnapshot();
  change.Finish();

  // A folder whose main menu does not load is left to a command from now on.
  if (built == SkinFolderSwitch::Built::NewFolder)
    app().skin.RefusedAutoFolders.erase(folder);
  else
    app().skin.RefusedAutoFolders[folder] = true;
  return true;
}

}  // namespace dw
