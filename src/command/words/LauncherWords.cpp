#include "command/words/LauncherWords.h"

#include <algorithm>
#include <vector>

#include "command/words/LaunchItemFile.h"
#include "command/words/RunWords.h"
#include "command/words/ScreenChangeSteps.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/Runtime.h"
#include "playback/source/SourceScreens.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/Helpers.h"
#include "shell/MouseCursor.h"
#include "shell/ProgramLine.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr const char* kLauncher = "launch.skin";
// How the front end reads the GPS receiver on its serial port.
constexpr const char* kGpsLineSettings = "baud=4800 parity=N data=8 stop=1";
constexpr int16_t kDtrLine = 2;

CommandHooks& Hooks() { return app().command.Hooks; }

// The one-word stage stops at a failing step, so the hooks are called
// without a guard of their own.
void CloseApp(const std::string& name) {
  if (Hooks().CloseAppWindow) Hooks().CloseAppWindow(name);
}

void PumpEvents() {
  if (app().runtime) app().runtime->Loop().DoEvents();
}

void ShowProgramFrame(SkinForm& screen, bool show) {
  if (platform::PictureBox* frame = screen.Pic(5)) frame->SetVisible(show);
}

// The selected entry's launch item file.
std::optional<std::string> SelectedItemFile(const SkinForm& launcher) {
  const TouchList* list = launcher.DL;
  if (!list) return std::nullopt;
  return FindLaunchItemFile(list->path(), list->GetDesc(list->Value()));
}

// Starts the program without a shell, in its own folder; false when it
// could not start (its "Shell: " line is written all the same).
bool StartLaunchItem(const std::string& path) {
  return StartLogged(QuotedCommandLine(path), ReadProgramLine(path), false) > 0;
}

// The launcher keeps each placed program once, in the order first placed.
void RememberLaunched(const std::string& name) {
  std::vector<std::string>& apps = app().command.LaunchedApps;
  if (std::find(apps.begin(), apps.end(), name) == apps.end()) apps.push_back(name);
}

// Shows or hides the named program's window; nothing for no name.
void ShowProgram(const std::string& name, bool hide) {
  if (!name.empty()) Step("Exec", [&] { appwindows::ShowAppWindow(name, hide); });
}

void UpdateScreen(const ScreenHandle& screen) {
  const auto& update = app().screen.Hooks.UpdateScreen;
  if (SkinForm* s = screen.Get(); s && update) update(*s);
}

StageResult CloseOnLauncher(const ScreenHandle& Screen) {
  const std::string name = Screen->AppName;
  CloseApp(name);
  PumpEvents();
  SkinForm* s = Screen.Get();
  if (!s) return StageResult::Done;
  s->ShowForm();
  std::vector<std::string>& apps = app().command.LaunchedApps;
  const auto it = std::find(apps.begin(), apps.end(), s->AppName);
  if (it == apps.end()) return StageResult::Done;
  apps.erase(it);
  s->AppName.clear();
  ShowProgramFrame(*s, false);
  s->DrawInd("coverart", app().values.CoverArtPath);
  return StageResult::Done;
}

// The navigation program gives the GPS port back to the front end.
StageResult CloseOnExternalGps(SkinForm& screen) {
  const ShellState& settings = app().shell;
  NavigationLink& navigation = app().screen.Services.navigation;
  if (text::ToLower(screen.AppName) == "iguidance" && settings.ignative && navigation.IGuidanceShown) {
    if (Hooks().DetachIGuidance) Hooks().DetachIGuidance();
    navigation.IGuidanceShown = false;
  }
  CloseApp(screen.AppName);
  WaitSeconds(1);
  const int16_t port = settings.gpsport;
  if (port > 0) {
    // A port that does not open again is the GPS reading's own concern.
    Step("Exec", [port] {
      if (Hooks().CommOpen) Hooks().CommOpen(port, "\\\\.\\COM" + std::to_string(port), kGpsLineSettings);
      if (Hooks().CommSetLine) Hooks().CommSetLine(port, kDtrLine, true);
    });
  }
  return StageResult::ExitPath;
}

bool LeavesOutsideDvd(const std::string& tag) {
  const std::string name = text::ToLower(tag);
  return name == "windvd_player.skin" || name == "powerdvd_player.skin" ||
         (name == "external_dvd.skin" && app().shell.usedualmon);
}

StageResult CloseOtherScreen(const ScreenHandle& Screen) {
  if (LeavesOutsideDvd(Screen->Tag)) {
    app().player.ExtDVDOn = false;
    if (Hooks().UnloadVideoBackground) Hooks().UnloadVideoBackground();
    if (Screen->AppName.empty()) Screen->AppName = app().shell.dvdname;
    if (!app().shell.hidemouse) ShowMouseCursor();
  }
  if (SkinForm* s = Screen.Get()) CloseApp(s->AppName);
  WaitSeconds(1);
  return StageResult::ExitPath;
}

}  // namespace

StageResult LaunchCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  SkinForm* launcher = Screen.Get();
  if (!launcher || launcher->Tag != kLauncher) {
    Cmd = "load;launch.skin;applications";
    return StageResult::None;
  }
  const std::optional<std::string> file = SelectedItemFile(*launcher);
  if (!file) return StageResult::Done;
  launcher->AppName.clear();
  const std::optional<std::vector<std::string>> lines = text::ReadLines(*file);
  if (!lines) return StageResult::None;
  const LaunchItem item = ReadLaunchItem(*lines);
  launcher->AppName = item.windowSearch;

  const std::string name = launcher->AppName;
  if (name.empty() || appwindows::FindAppWindow(name) == 0) {
    // Without a program to start the word is not carried out, as for a
    // program that does not start.
    if (!item.path || !StartLaunchItem(*item.path)) return StageResult::None;
  }
  // A program just started has mostly no window yet: it is placed by a
  // later "launch".
  if (!name.empty() && appwindows::FindAppWindow(name) != 0) {
    if (SkinForm* s = Screen.Get()) PlaceAppWindow(*s);
    RememberLaunched(name);
    if (SkinForm* s = Screen.Get()) ShowProgramFrame(*s, true);
  }
  UpdateScreen(Screen);
  return StageResult::Done;
}

StageResult CloseCommand(std::string&, ScreenHandle Screen, bool&) {
  SkinForm* s = Screen.Get();
  if (!s) return StageResult::None;
  if (s->Tag == kLauncher) return CloseOnLauncher(Screen);
  if (s->Tag == "destinator_gps.skin") {
    if (Hooks().UnloadMapMonkeyLink) Hooks().UnloadMapMonkeyLink();
    return StageResult::Done;
  }
  if (s->Tag == "external_gps.skin") return CloseOnExternalGps(*s);
  return CloseOtherScreen(Screen);
}

StageResult PluginActiveCommand(std::string&, ScreenHandle Screen, bool&) {
  if (platform::Runtime* runtime = app().runtime)
    if (platform::Form* main = runtime->GetDesktop().Get(app().startup.MainWindow)) main->Hide();
  if (SkinForm* s = Screen.Get()) s->Window().Hide();
  return StageResult::Done;
}

void StepLauncher(SkinForm& screen, bool forward) {
  const std::vector<std::string>& apps = app().command.LaunchedApps;
  const int64_t count = static_cast<int64_t>(apps.size());
  if (screen.AppName.empty() && count > 0) {
    screen.AppName = forward ? apps.front() : apps.back();
    ShowProgram(screen.AppName, false);
    ShowProgramFrame(screen, true);
  } else {
    // A program shown that is not in the list counts as one past its end.
    const auto found = std::find(apps.begin(), apps.end(), screen.AppName);
    int64_t i = found == apps.end() ? count + 1 : (found - apps.begin()) + 1;
    i += forward ? 1 : -1;
    ShowProgram(screen.AppName, true);
    if (i < 1 || i > count) {
      screen.AppName.clear();
      ShowProgramFrame(screen, false);
      Step("Exec", [&] { screen.DrawInd("coverart", app().values.CoverArtPath); });
    } else {
      screen.AppName = apps[static_cast<size_t>(i - 1)];
      ShowProgram(screen.AppName, false);
      ShowProgramFrame(screen, true);
    }
  }
  // The screen lies directly behind the program it shows.
  if (!screen.AppName.empty()) Step("Exec", [&] { appwindows::PlaceBehindApp(WindowId(screen), screen.AppName); });
}

void RegisterLauncherWords(WordTable& simpleWords) {
  simpleWords.Add("launch", LaunchCommand);
  simpleWords.Add("close", CloseCommand);
  simpleWords.Add("pluginactive", PluginActiveCommand);
}

}  // namespace dw
