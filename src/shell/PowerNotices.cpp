#include "shell/PowerNotices.h"

#include <string>

#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "startup/frmCOM.h"

namespace dw {

void InstallPowerNotices() {
  if (!app().runtime) return;
  platform::LogindWatch::Handlers handlers;
  handlers.PrepareForShutdown = [](bool start) {
    if (start) CloseMainWindow(2);
  };
  // The sleep notices are the suspend's (not built yet): heard, not acted on.
  handlers.PrepareForSleep = [](bool) {};
  std::string why;
  auto watch = platform::LogindWatch::Open(app().runtime->Loop(), std::move(handlers), &why);
  if (!watch) {
    // Usual without a system bus (a container, a test): said, not warned.
    WriteDebugLog("Power: the login manager cannot be heard (" + why +
                  "); the program is not told when the machine shuts down");
    return;
  }
  std::string refused;
  if (!watch->Inhibit("shutdown", "Dashwright", "Saving what plays before the machine goes down", "delay", &refused))
    WriteDebugLog("WARNING! Power: no shutdown delay (" + refused + "); the resume state may be lost at power off");
  app().shutdown.Logind = std::move(watch);
}

}  // namespace dw
