#include "command/words/SkinReloadWords.h"

#include "command/words/ScreenChangeSteps.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "skin/CheckSkinFolder.h"
#include "skin/MenuAndDimmer.h"
#include "skin/SkinFolderSwitch.h"

namespace dw {
namespace {

bool ReloadHookAnswers(const std::function<bool()>& hook) { return hook && hook(); }

// The video window stays while it plays on the second monitor.
bool VideoStaysOnSecondMonitor() {
  const CommandHooks& hooks = app().command.Hooks;
  return app().shell.usedualmon && (ReloadHookAnswers(hooks.MPCVideoOn) || ReloadHookAnswers(hooks.MPCDVDOn));
}

// The still is taken with the dimmer at 0, so it shows the screens
// undimmed and no dimmer is raised above it.
void SnapshotUndimmed() {
  int16_t& level = app().skin.dimmerlevel;
  const int16_t held = level;
  level = 0;
  CopyCat();
  level = held;
}

// A "RELOADSKIN" chained before a "load;" goes straight to that screen.
bool MenuWaitsForLoad(const std::string& Cmd) {
  return Cmd == "RELOADSKIN" && text::ToLower(app().command.CommandQueue.Item(0)).find("load;") != std::string::npos;
}

}  // namespace

StageResult ReloadSkinWord(std::string& Cmd, ScreenHandle, bool&) {
  app().command.CommandQueue.Add("\"ONSKINEND\"");
  ReloadSkinFolder(Cmd);
  return StageResult::Done;
}

void ReloadSkinFolder(const std::string& Cmd) {
  const std::string word = text::ToLower(Cmd.substr(0, Cmd.find(';')));
  const std::string folder = app().shell.skinpath;
  if (const auto reason = CheckSkinFolder(folder)) {
    const std::string inUse = app().skin.LoadedSkinPath;
    if (!inUse.empty()) SetSkinPath(inUse);
    app().command.CommandQueue.Add("\"ONSKINSTART\"");
    ReportSkinFolderRefusal(word, folder, *reason);
    return;
  }

  SkinFolderSwitch reload(word, app().skin.LoadedSkinPath, true);
  app().radio.ScanCounter = -1;
  if (!VideoStaysOnSecondMonitor()) reload.Do("frmMP", app().skin.Switch.UnloadVideoForm);
  SnapshotUndimmed();
  reload.Do("plgmgr_UnloadPlugins", [] { app().skin.Switch.UnloadPlugins(false); });
  reload.ReleaseScreens();
  const bool skip = MenuWaitsForLoad(Cmd);
  reload.BuildMainMenu(!skip);
  if (!skip) {
    reload.ResetHistory();
    reload.SetUpMapScreen();
    reload.RemoveSnapshot();
    reload.Do("SetDimmerLevel", [] { SetDimmerLevel(app().skin.dimmerlevel, true); });
  }
  reload.Finish();
}

}  // namespace dw
