#include "shell/power/Shutdown.h"

#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/power/ShutdownSequence.h"

namespace dw {

void Shutdown(int16_t closeReason) {
  MainWindowState& com = app().com;
  // Inside another program's text: its handler starts the shutdown from
  // the main window's timer once the text has run.
  if (com.Tag == "SDK" || com.Tag == "BYE") {
    com.Tag = "BYE";
    // The end of the session is not forgotten by a later close request.
    if (closeReason == 2) com.HeldCloseReason = 2;
    return;
  }
  ShutdownState& state = app().shutdown;
  if (state.Running) return;
  state.Running = true;
  ShutdownSequence(closeReason).Run();
}

bool CloseRequested() { return app().com.Tag == "BYE"; }

int32_t ExitModeNumber(const std::string& exitmode) {
  return num::ToInt32(num::LeadingNumber(exitmode)).value_or(0);
}

void InstallShutdown() {
  app().command.Hooks.Shutdown = [](int closeReason) { Shutdown(static_cast<int16_t>(closeReason)); };
}

}  // namespace dw
