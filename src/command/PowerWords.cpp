#include "command/PowerWords.h"

#include "shell/App.h"
#include "startup/frmCOMWindowState.h"

namespace dw {
namespace {

void CallShutdown() {
  if (const auto& shutdown = app().command.Hooks.Shutdown) shutdown(0);
}

// The exit mode is set for this run only (dw.ini keeps its own), then the
// shutdown acts by it; the word is done when the shutdown returns (a
// restart, or a shutdown left to the main window's timer).
StageHandler ShutdownWithMode(const char* mode) {
  return [mode](std::string&, ScreenHandle, bool&) {
    app().shell.exitmode = mode;
    CallShutdown();
    return StageResult::Done;
  };
}

}  // namespace

void RegisterPowerWords(WordTable& ownWords) {
  ownWords.Add("reboot", ShutdownWithMode("2"));
  ownWords.Add("poweroff", ShutdownWithMode("3"));
  ownWords.Add("reloaddw", ShutdownWithMode("-1"));
  ownWords.Add("minimize", [](std::string&, ScreenHandle, bool&) {
    SetMainWindowState(1);
    return StageResult::Done;
  });
}

void RegisterQuitWord(WordTable& simpleWords) {
  simpleWords.Add("quit", [](std::string&, ScreenHandle, bool&) {
    CallShutdown();
    return StageResult::Done;
  });
}

}  // namespace dw
