#include "extensions/PluginManagerCommand.h"

#include <string_view>
#include <vector>

#include "extensions/PluginHost.h"
#include "extensions/PluginManager.h"
#include "screen/SkinForm.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {

namespace {

// The plug-in a switch names, or -1 with one line that says why nothing is
// switched (an empty list on the plug-in screen gives an empty name).
int SwitchedPlugin(const std::string& name) {
  const int index = FindPlugin(name);
  if (index >= 0) return index;
  if (name.empty()) WriteDebugLog("Plugin Manager: no plug-in is chosen, so none is switched.");
  else WriteDebugLog("Plugin Manager: no plug-in is named \"" + name + "\", so none is switched.");
  return -1;
}

void LogPluginSwitchedOn(const std::string& name, PluginCall enabled) {
  // A plug-in that cannot take the switch is switched all the same: it is
  // simply asked or not.
  if (enabled != PluginCall::Done)
    WriteDebugLog("Plugin Manager: Plugin Disabled: " + name + " (Plug in does not support new API)");
  else
    WriteDebugLog("Plugin Manager: Plugin Enabled: " + name);
}

void EnablePlugin(const std::string& name) {
  const int index = SwitchedPlugin(name);
  if (index < 0) return;
  PluginHost& host = ThePluginHost();
  PluginState* state = host.State(index);
  if (state->Active) return;
  PluginCall enabled = PluginCall::Done;
  // One kept out after a crash first gets the folder it never got.
  if (!SwitchOnCrashMarkedPlugin(index, &enabled)) {
    state->Active = true;
    enabled = host.Enabled(index, true);
  }
  LogPluginSwitchedOn(name, enabled);
}

void DisablePlugin(const std::string& name) {
  const int index = SwitchedPlugin(name);
  if (index < 0) return;
  PluginHost& host = ThePluginHost();
  PluginState* state = host.State(index);
  if (!state->Active) return;
  state->Active = false;
  if (host.Enabled(index, false) != PluginCall::Done)
    WriteDebugLog("Plugin Manager: Plugin Disabled: " + name + " (Plug in does not support new API)");
  else
    WriteDebugLog("Plugin Manager: Plugin Disabled: " + name);
}

void TogglePlugin(const std::string& name) {
  const int index = SwitchedPlugin(name);
  if (index < 0) return;
  if (ThePluginHost().State(index)->Active) DisablePlugin(name);
  else EnablePlugin(name);
}

}  // namespace

void RunPluginManagerCommand(const std::string& Text, ScreenHandle Screen) {
  const std::vector<std::string_view> f = text::SplitAt(Text, '|');
  const std::string subcommand = f.empty() ? std::string() : text::ToLower(f[0]);
  if (subcommand == "list") {
    if (SkinForm* screen = Screen.Get()) ListPlugins(*screen);
  } else if (subcommand == "enable") {
    EnablePlugin(f.size() >= 2 ? std::string(f[1]) : std::string());
  } else if (subcommand == "disable") {
    DisablePlugin(f.size() >= 2 ? std::string(f[1]) : std::string());
  } else if (subcommand == "toggle") {
    // The on/off switch: the plug-in goes to the other state.
    TogglePlugin(f.size() >= 2 ? std::string(f[1]) : std::string());
  } else {
    WriteDebugLog("Plugin Manager: Invalid Command.");
  }
}

}  // namespace dw
