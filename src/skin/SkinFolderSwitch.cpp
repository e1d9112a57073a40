#include "skin/SkinFolderSwitch.h"

#include "shell/Text.h"

#include <algorithm>
#include <utility>

#include "command/words/ScreenChangeSteps.h"
#include "draw/DimmerWindow.h"
#include "platform/loop/EventLoop.h"
#include "platform/forms/Form.h"
#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "skin/KeptScreens.h"
#include "skin/SkinLoader.h"

namespace dw {
namespace {

constexpr const char* kMapScreen = "mappoint_gps.skin";

// A program counts as named in "EmbedAppList" when its window name occurs
// in the text, letter case included.
bool NamedInEmbedList(const std::string& program) {
  const std::string list = app().shell.Variables.Get("EmbedAppList").value_or("");
  return !list.empty() && !program.empty() && list.find(program) != std::string::npos;
}

// One screen of the old folder leaves the list: kept for its program, or
// unloaded.
void ReleaseScreen(ScreenHandle handle, bool& mapScreen) {
  SkinForm* screen = handle.Get();
  if (!screen) return;
  if (screen->Tag == kMapScreen) mapScreen = true;
  DetachIGuidance(*screen);
  const std::string program = screen->AppName;
  if (NamedInEmbedList(program)) {
    ShowAppWindow(program, true);
    KeepScreen(handle);
    return;
  }
  if (!program.empty() && app().shell.closeapps) CloseAppWindow(program);
  UnloadScreen(handle);
}

// The screen list without its empty slots, the main menu (when it stands)
// still first.
void CloseGaps() {
  auto& screens = app().screen.Screens;
  screens.erase(std::remove_if(screens.begin(), screens.end(), [](const ScreenHandle& h) { return !h.Loaded(); }),
                screens.end());
}

bool MainMenuStands() {
  const auto& screens = app().screen.Screens;
  const SkinForm* menu = screens.empty() ? nullptr : screens.front().Get();
  return menu && menu->Tag == kMainMenuSkin;
}

}  // namespace

void SetSkinPath(const std::string& folder) {
  app().shell.skinpath = folder;
  app().shell.Variables.Set("skinpath", folder);
}

void ReportSkinFolderRefusal(const std::string& word, const std::string& folder, const std::string& reason) {
  WriteDebugLog("ERROR: " + word + ": " + folder + ": " + reason);
  Step("ErrorScr", [&] {
    app().draw.Dimmer.ErrorScr("Dashwright skin loading error!", "Skin folder: " + folder, reason, -1);
  });
}

SkinFolderSwitch::SkinFolderSwitch(std::string word, std::string loadedFolder, bool continueOnError)
    : word_(std::move(word)), loadedFolder_(std::move(loadedFolder)), continueOnError_(continueOnError) {}

SkinFolderSwitch::~SkinFolderSwitch() {
  if (!finished_) EndPartWay();
}

void SkinFolderSwitch::Do(const char* name, const std::function<void()>& step) {
  if (!step) return;
  if (continueOnError_)
    Step(name, step);
  else
    step();
}

void SkinFolderSwitch::ReleaseScreens() {
  Do("FreeLostKeptScreens", FreeLostKeptScreens);
  auto& screens = app().screen.Screens;
  for (size_t i = screens.size(); i-- > 0;) {
    if (i >= screens.size()) continue;  // a step shortened the list meanwhile
    const ScreenHandle handle = screens[i];
    Do("ReleaseScreen", [&] { ReleaseScreen(handle, mapScreen_); });
    if (i < screens.size() && screens[i] == handle) screens[i] = {};
  }
  // Other handlers may run now; they see only empty slots.
  Do("DoEvents", [] {
    if (app().runtime) app().runtime->Loop().DoEvents();
  });
}

bool SkinFolderSwitch::LoadMainMenu(const std::string& folder) {
  auto& screens = app().screen.Screens;
  for (const ScreenHandle& left : screens) UnloadScreen(left);
  screens.assign(1, NewScreen());
  menuBuilt_ = true;
  bool loaded = false;
  Do("LoadSkin", [&] { loaded = LoadSkinFile(folder, kMainMenuSkin, *screens.front(), false); });
  if (loaded) app().skin.LoadedSkinPath = folder;
  return loaded;
}

void SkinFolderSwitch::ShowMainMenu() {
  Do("ShowForm", [] {
    SkinForm& menu = *app().screen.Screens.front();
    menu.ShowForm(nullptr, true);
    menu.Window().Refresh();
  });
}

SkinFolderSwitch::Built SkinFolderSwitch::BuildMainMenu(bool show) {
  const std::string folder = app().shell.skinpath;
  Built built = Built::NewFolder;
  const bool fallback = !loadedFolder_.empty() && loadedFolder_ != folder;
  if (!LoadMainMenu(folder)) {
    built = Built::Nothing;
    // Once only: when the folder in use cannot be drawn either (out of
    // drawing memory), nothing is tried again.
    if (fallback) {
      SetSkinPath(loadedFolder_);
      if (LoadMainMenu(loadedFolder_)) built = Built::LoadedFolder;
    }
  }
  if (built != Built::Nothing && show) ShowMainMenu();
  // The error screen comes last, over the main menu shown.
  if (built != Built::NewFolder) ReportSkinFolderRefusal(word_, folder, "the main menu did not load");
  if (built == Built::Nothing && fallback)
    ReportSkinFolderRefusal(word_, loadedFolder_, "the main menu did not load either");
  return built;
}

void SkinFolderSwitch::ResetHistory() {
  app().screen.CurScreen = kMainMenuSkin;
  app().command.History.Reset();
}

void SkinFolderSwitch::SetUpMapScreen() {
  if (!mapScreen_) return;
  Do("frmMPT.Setup", app().skin.Switch.SetupMapScreen);
  if (text::ToLower(word_) == "reloadskin") Do("frmMPT.Map.ActiveMap.Saved", app().skin.Switch.MarkMapSaved);
}

void SkinFolderSwitch::RemoveSnapshot() {
  HideEx(-1, 0);
  if (app().shell.usegestures) Do("TimerDraw", app().skin.Switch.RestartGestureTracking);
}

void SkinFolderSwitch::Finish() {
  app().command.CommandQueue.Add("\"ONSKINSTART\"");
  finished_ = true;
}

void SkinFolderSwitch::EndPartWay() {
  WriteDebugLog("ERROR: " + word_ + ": " + app().shell.skinpath + ": the switch stopped part-way");
  // Every step on its own: a failure here must not keep the rest from running.
  continueOnError_ = true;
  Step(word_, [&] {
    if (!menuBuilt_) {
      // The old folder's screens stand, all or some: they stay with it.
      CloseGaps();
      if (!MainMenuStands())
        BuildMainMenu(true);
      else if (!loadedFolder_.empty())
        SetSkinPath(loadedFolder_);
    }
    const auto& screens = app().screen.Screens;
    const SkinForm* menu = screens.empty() ? nullptr : screens.front().Get();
    if (menu && !menu->Tag.empty() && !menu->Window().Visible()) ShowMainMenu();
    // The main menu is the one screen shown, as after any switch.
    for (size_t i = 1; i < screens.size(); ++i)
      if (SkinForm* other = screens[i].Get()) other->Window().Hide();
    ResetHistory();
  });
  Step(word_, [&] { RemoveSnapshot(); });
  Finish();
}

}  // namespace dw
