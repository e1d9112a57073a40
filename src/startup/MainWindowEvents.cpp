#include "startup/MainWindowEvents.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/MouseCursor.h"
#include "shell/Step.h"
#include "skin/MenuAndDimmer.h"
#include "skin/ScreenList.h"
#include "startup/MainWindow.h"

namespace dw {
namespace {

constexpr const char* kTaskbarWindow = "!Shell_TrayWnd";
constexpr const char* kDesktop = "!Progman";

platform::Form* MainWindow() {
  return app().runtime ? app().runtime->GetDesktop().Get(app().startup.MainWindow) : nullptr;
}

// The start-up's window service: shows (true) or hides another program's
// window by window spec.
void ShowWindowOf(const std::string& spec, bool show) {
  if (const auto& showWindow = app().startup.Hooks.ShowAppWindow) showWindow(spec, show);
}

// The current screen; a step that needs one fails without it.
SkinForm& CurrentScreenOrFail() {
  SkinForm* screen = CurrentScreen();
  if (!screen) throw std::runtime_error("no current screen");
  return *screen;
}

// The screens whose outside player shows the pointer itself.
bool IsVideoScreen(std::string_view tag) {
  static constexpr std::array<std::string_view, 4> kVideo = {"external_dvd.skin", "powerdvd_player.skin",
                                                             "windvd_player.Skin", "video_player.skin"};
  for (std::string_view name : kVideo)
    if (tag == name) return true;
  return false;
}

// Steps that stop at the first failure.
void UntilFailure(const std::function<void()>& steps) { Step("frmCOM", steps); }

}  // namespace

void SetMainWindowState(int16_t state) {
  int16_t& current = app().screen.Services.shell.MainWindowState;
  if (state == current) return;
  current = state;
  if (app().runtime) {
    platform::Display& display = app().runtime->GetDisplay();
    if (state == 1) display.Minimize();
    else display.Restore();
  }
  MainWindowResized();
}

void MainWindowResized() {
  if (app().screen.Services.shell.MainWindowState == 1) MinimizeApplication();
  else RestoreApplication();
  Step("frmCOM", PlaceMainWindowOffDesktop);
}

void MainWindowFocused() {
  const ShellState& shell = app().shell;
  if (!IsVideoScreen(app().screen.CurScreen)) Step("frmCOM", [] { CurrentScreenOrFail().ShowForm(nullptr, true); });
  else if (!shell.hidemouse) Step("frmCOM", ShowMouseCursor);
  Step("frmCOM", PlaceMainWindowOffDesktop);
}

// The video forms are not built yet: there is no outside player window and
// no video form to hide (steps 2 and 3).
void MinimizeApplication() {
  UntilFailure([] {
    const ShellState& shell = app().shell;
    SetDimmerLevel(0, false);
    for (const ScreenHandle& handle : app().screen.Screens) {
      SkinForm* screen = handle.Get();
      if (!screen || !screen->Window().Visible()) continue;
      screen->Window().Hide();
      app().com.HiddenScreens.push_back(screen->Tag);
    }
    if (const std::string name = CurrentScreenOrFail().AppName; !name.empty()) ShowWindowOf(name, false);
    if (shell.hidetaskbar) ShowWindowOf(kTaskbarWindow, true);
    if (shell.hidedesktop) ShowWindowOf(kDesktop, true);
    if (shell.hidemouse) UseArrowCursor("normal.cur");
  });
}

// Without video forms steps 2 and 3 have nothing to show.
void RestoreApplication() {
  UntilFailure([] {
    const ShellState& shell = app().shell;
    SetDimmerLevel(app().skin.dimmerlevel, false);
    std::vector<std::string>& hidden = app().com.HiddenScreens;
    while (!hidden.empty()) {
      const int index = FindScreen(hidden.back());
      if (index < 0) throw std::runtime_error("a hidden screen is gone");
      app().screen.Screens.at(static_cast<size_t>(index))->Window().Show();
      hidden.pop_back();
    }
    if (const std::string name = CurrentScreenOrFail().AppName; !name.empty()) ShowWindowOf(name, true);
    if (shell.hidetaskbar) ShowWindowOf(kTaskbarWindow, false);
    if (shell.hidedesktop) ShowWindowOf(kDesktop, false);
    if (shell.hidemouse) UseArrowCursor("null.cur");
  });
}

void WatchDisplayWindowState() {
  if (!app().runtime) return;
  platform::Display& display = app().runtime->GetDisplay();
  display.OnMinimized = [] { SetMainWindowState(1); };
  display.OnRestored = [] { SetMainWindowState(0); };
  // Only once the main window is there: the start-up's own first focus is
  // no pick of the taskbar button.
  display.OnFocusGained = [] {
    if (MainWindow() && app().screen.Services.shell.MainWindowState == 0) MainWindowFocused();
  };
}

}  // namespace dw
