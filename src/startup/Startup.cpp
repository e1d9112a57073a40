#include "startup/Startup.h"

#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "startup/InstanceLock.h"
#include "startup/frmLoader.h"

namespace dw {
namespace {

std::string& StoredCommandLine() {
  static std::string line;
  return line;
}

}  // namespace

std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

void SetCommandLine(std::string commandLine) { StoredCommandLine() = std::move(commandLine); }
const std::string& CommandLine() { return StoredCommandLine(); }

bool CommandLineHas(std::string_view switchText) {
  return text::ToLower(CommandLine()).find(text::ToLower(switchText)) != std::string::npos;
}

bool TakeInstanceLock(InstanceLock& lock) {
  const bool free = lock.Acquire(InstanceLockPath());
  return free || CommandLineHas("/2");
}

void Main() {
  InstallShutdownStandIn();
  LoadLoader();
}

void LoadLoader() {
  if (!app().runtime) return;
  frmLoader loader(app().runtime->GetDesktop());
  loader.Form_Load();
}

void ShutdownStandIn(int /*closeReason*/) {
  // Inside another program's text the shutdown only marks "BYE"; the text's
  // handler then starts it from the main window's timer.
  if (app().com.Tag == "SDK") {
    app().com.Tag = "BYE";
    return;
  }
  if (app().runtime) app().runtime->Loop().Quit();
}

void InstallShutdownStandIn() { app().command.Hooks.Shutdown = ShutdownStandIn; }

}  // namespace dw
