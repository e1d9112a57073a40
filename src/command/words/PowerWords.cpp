#include "command/words/PowerWords.h"

#include "platform/Runtime.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/power/Hibernation.h"
#include "shell/power/MachinePower.h"
#include "startup/MainWindowEvents.h"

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

constexpr const char* kHormAlert = "ALERT!\r\nHORM DRIVE LOCK FAILED, HIBERNATION ABORTED";

// The save volume could not be locked: the machine stays on, and the
// program wakes again at once (no resume notice will come).
void RefuseHibernation() {
  if (app().runtime)
    app().runtime->Messages().Show(kHormAlert, "HORM ERROR", platform::MessageIcon::Critical);
  ResumeFromHibernate();
}

// The login manager answers before the machine sleeps; its sleep notices
// bring the resume. A refusal wakes the program at once.
void AskToSleep(bool hibernate, const std::string& word) {
  platform::PowerService& power = MachinePower();
  // forcehibernate has no counterpart: the login manager rules on the other
  // programs' inhibitors itself.
  const platform::PowerAnswer answer = hibernate ? power.Hibernate() : power.Suspend();
  if (answer.ok) return;
  WriteDebugLog("ERROR: " + word + ": " + (hibernate ? "Hibernate" : "Suspend") + " was refused: " + answer.error);
  ResumeFromHibernate();
}

// "hibernate" and "standby": the event "ONSUSPEND" runs at once (the busy
// flag is cleared), the program is prepared, then the machine is asked to
// sleep. The exit menu is left, unless the HORM box refused the sleep.
StageHandler SleepWord(bool hibernate) {
  return [hibernate](std::string&, ScreenHandle Screen, bool&) {
    app().command.Busy = false;
    PrepareForHibernate();
    if (hibernate && app().sleep.HormMounted) {
      RefuseHibernation();
      return StageResult::Done;
    }
    AskToSleep(hibernate, hibernate ? "hibernate" : "standby");
    const SkinForm* issuing = Screen.Get();
    return issuing && issuing->Tag == "exit_menu.skin" ? StageResult::ExitPath : StageResult::Done;
  };
}

}  // namespace

void RegisterPowerWords(WordTable& ownWords) {
  ownWords.Add("hibernate", SleepWord(true));
  ownWords.Add("standby", SleepWord(false));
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
