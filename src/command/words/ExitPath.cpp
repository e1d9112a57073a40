/*
 * Works out what leaving a screen means and tells the dispatcher where to go on.
 * TakeExitPathCommand rewrites Cmd in place, and its ExitPathNext result names the stage that
 * reads the new text, or Drain once the shutdown hook has been tried. Off the main menu the screen
 * history supplies the text; on it, the exitmode setting does.
 */
#include "command/words/ExitPath.h"

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/MouseCursor.h"
#include "shell/Text.h"

namespace dw {
namespace {

bool IssuedFrom(const ScreenHandle& screen, std::string_view tag) { return screen && text::IEquals(screen->Tag, tag); }

// Shutdown normally ends the program; when it returns the command ends.
ExitPathNext ShutDown() {
  if (const auto& shutdown = app().command.Hooks.Shutdown) shutdown(0);
  return ExitPathNext::Drain;
}

// The DVD players hide the pointer; the exit menu needs it.
void ShowPointerForExitMenu(const ScreenHandle& screen) {
  if (app().shell.hidemouse || !screen.Loaded()) return;
  const std::string tag = text::ToLower(screen->Tag);
  if (tag == "windvd_player.skin" || tag == "powerdvd_player.skin" ||
      (tag == "external_dvd.skin" && app().shell.usedualmon))
    ShowMouseCursor();
}

}  // namespace

ExitPathNext TakeExitPathCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  CommandState& cs = app().command;
  if (app().screen.CurScreen != "menu.skin") {
    if (IssuedFrom(Screen, "exit_menu.skin") && text::ToLower(Cmd) == "exit") return ShutDown();
    // The pop comes first, so that Top is the entry beneath the screen being left.
    cs.History.Pop();
    Cmd = cs.History.Top().Command;
    return ExitPathNext::ExitTest;
  }
  const std::string& mode = app().shell.exitmode;
  if (mode == "0") return ShutDown();
  // An exitmode other than "0" to "4" leaves Cmd as it came.
  if (mode == "1") Cmd = "hibernate";
  else if (mode == "2") Cmd = "reboot";
  else if (mode == "3") Cmd = "poweroff";
  else if (mode == "4") {
    if (IssuedFrom(Screen, "exit_menu.skin")) return ShutDown();
    ShowPointerForExitMenu(Screen);
    Cmd = "menu;exit_menu.skin";
  }
  return ExitPathNext::SemicolonTest;
}

}  // namespace dw
