#include "command/words/ScreenPrograms.h"

#include <chrono>

#include "command/CommandFields.h"
#include "command/words/RunWords.h"
#include "command/words/ScreenChangeSteps.h"
#include "platform/Runtime.h"
#include "platform/windows/WindowRegistry.h"
#include "playback/source/SourceScreens.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/MainWindowHook.h"
#include "shell/ProgramLine.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr const char* kWaitScreen = "wait.skin";
// The navigation program's main window and the parts of it that are closed
// once it is embedded (a status bar and a tool bar).
constexpr const char* kNavigationClass = "IntellinavWCls";
constexpr const char* kNavigationCaption = "iGuidance";
constexpr const char* kNavigationBars[] = {"msctls_statusbar32", "AfxControlBar42s"};
constexpr std::chrono::milliseconds kNavigationSettles{200};

bool IsNavigation(const std::string& window) { return text::ToLower(window) == "iguidance"; }

bool HookSays(const std::function<bool()>& hook) {
  bool on = false;
  if (hook) Step("Exec", [&] { on = hook(); });
  return on;
}

// Another screen than "wait.skin" ends the plug-in's turn.
void LeavePlugin() {
  CommandState& cs = app().command;
  if (app().screen.CurScreen == kWaitScreen || cs.PluginWindow.empty()) return;
  SendCopyData(cs.PluginWindow, "HIDEPLUGIN");
  // Our main window is the bus, not a window on the screen: nothing to show.
  cs.PluginWindow.clear();
}

// The navigation program is started with its warning switched off.
void StartScreenProgramLine(const std::string& field, bool navigation) {
  std::string shown = QuotedCommandLine(field);
  ProgramLine line = ReadProgramLine(field);
  if (navigation && text::ToLower(field).find("nowarning") == std::string::npos) {
    shown += " nowarning";
    line.argv.push_back("nowarning");
  }
  StartLogged(shown, line, false);
}

void CloseFirstChildOfClass(platform::WindowHandle window, const std::string& className) {
  platform::WindowRegistry& windows = appwindows::WindowList();
  for (platform::WindowHandle child : windows.Children(window)) {
    for (const std::string& name : windows.ClassNames(child)) {
      if (text::IEquals(name, className)) {
        windows.Close(child);
        return;
      }
    }
  }
}

// The navigation window, once it had a moment to appear, loses its bars and
// frame and, with `ignative`, becomes part of the screen.
void AttachNavigation(const SkinForm& screen) {
  if (app().runtime) app().runtime->Loop().PumpFor(kNavigationSettles);
  platform::WindowRegistry& windows = appwindows::WindowList();
  const platform::WindowHandle window = windows.FindExact(kNavigationClass, kNavigationCaption);
  if (window == 0) return;
  for (const char* bar : kNavigationBars) Step("Exec", [&] { CloseFirstChildOfClass(window, bar); });
  Step("Exec", [&] { windows.SetFramed(window, false); });
  if (app().shell.ignative) Step("Exec", [&] { windows.Embed(window, WindowId(screen)); });
  NavigationLink& navigation = app().screen.Services.navigation;
  navigation.IGuidanceWnd = window;
  navigation.IGuidanceShown = true;
}

void AttachWindow(const ScreenHandle& newScreen, const std::string& window) {
  SkinForm* screen = newScreen.Get();
  if (!screen) return;
  screen->AppName = window;
  Step("Exec", [&] { appwindows::PlaceBehindApp(WindowId(*screen), window); });
  if (IsNavigation(window))
    AttachNavigation(*screen);
  else if (appwindows::FindAppWindow(window) != 0)
    Step("Exec", [&] { PlaceAppWindow(*screen); });
  if (const auto& update = app().screen.Hooks.UpdateScreen; update && newScreen.Get())
    Step("Exec", [&] { update(*screen); });
}

}  // namespace

void StartScreenProgram(const std::vector<std::string>& fields, bool plugin, const ScreenHandle& newScreen) {
  LeavePlugin();
  CommandState& cs = app().command;
  if (plugin && fields.size() > 4) cs.PluginWindow = fields[4];
  if (fields.size() == 4) {
    StartScreenProgramLine(fields[3], false);
    return;
  }
  if (fields.size() < 5) return;
  const std::string& window = fields[4];
  const NavigationLink& navigation = app().screen.Services.navigation;
  if (IsNavigation(window) && navigation.IGuidanceShown && app().shell.ignative && cs.Hooks.DetachIGuidance)
    Step("Exec", cs.Hooks.DetachIGuidance);

  if (!window.empty() && appwindows::FindAppWindow(window) != 0) {
    if (!cs.PluginWindow.empty()) SendCopyData(cs.PluginWindow, "SHOWPLUGIN");
  } else if (!(app().screen.CurScreen == "destinator_gps.skin" && HookSays(cs.Hooks.MapMonkeyOn))) {
    StartScreenProgramLine(fields[3], IsNavigation(window));
  }
  // A plug-in's window covers the waiting screen by itself.
  if (!window.empty() && cs.PluginWindow.empty()) AttachWindow(newScreen, window);
}

StageResult EndPluginCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const std::string& plugin = app().command.PluginWindow;
  // Without a plug-in on the screen there is nothing to end.
  if (f.size() < 2 || plugin.empty() || f[1] != plugin) return StageResult::None;
  Cmd = "exit";
  return StageResult::Rerun;
}

}  // namespace dw
