// What the plug-in manager does with the table once plug-ins are loaded:
// finding one by name, letting them go, the manager screen's list and the
// "pluginmgr|" label and indicator values.
#include "extensions/PluginManager.h"

#include <optional>
#include <string_view>
#include <vector>

#include "extensions/PluginHost.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {

namespace {

// The table when one exists; nothing is made for a question.
PluginHost* LoadedPluginTable() { return dynamic_cast<PluginHost*>(app().command.Plugins.get()); }

// A property the plug-in tells of itself; fallback when it cannot answer.
std::string PluginProperty(PluginHost& host, int index, const std::string& key, const char* fallback) {
  // Asked whatever the plug-in's active flag, so a disabled plug-in still describes itself. Only a
  // missing answer brings the fallback; an empty string the plug-in gives is passed on as it is.
  std::optional<std::string> answer = host.Properties(index, key);
  return answer ? *answer : fallback;
}

}  // namespace

void InstallPluginManager() {
  app().command.PluginManager.LoadPlugin = [](const std::string& name, const std::string& loadType) {
    LoadPlugin(name, loadType);
  };
  app().skin.Hooks.LoadSkinDirPlugins = [] { LoadSkinDirPlugins(); };
  app().skin.Switch.UnloadPlugins = [](bool all) { UnloadPlugins(all); };
}

// Positions count from 1, so 0 is never an answer and callers can test for a negative one. The
// table is looked up, not made, so asking before any plug-in is loaded gives -1.
int FindPlugin(const std::string& name) {
  PluginHost* host = LoadedPluginTable();
  if (!host) return -1;
  for (int i = 1; i <= host->Count(); ++i)
    if (host->State(i)->Name == name) return i;
  return -1;
}

void UnloadPlugins(bool all) {
  if (PluginHost* host = LoadedPluginTable()) {
    // The count must drop to 0 before Truncate reads it. With 3 global plug-ins and 5 loaded, all
    // false cuts the table to 3 and lets go of positions 5 and 4; all true cuts it to 0.
    if (all) host->GlobalPluginCount = 0;
    host->Truncate(host->GlobalPluginCount);
  }
  WriteDebugLog(std::string("Plugin Manager: ") + (all ? "ALL" : "SKIN") + " Plugins unloaded.");
}

void ListPlugins(SkinForm& screen) {
  TouchList* list = screen.DL;
  if (!list || !screen.ShowDL) return;
  list->Clear();
  if (PluginHost* host = LoadedPluginTable())
    for (int i = 1; i <= host->Count(); ++i) list->AddItem(host->State(i)->Name);
  list->CenterList();
  auto& variables = app().shell.Variables;
  variables.Remove("dlpluginname");
  variables.Set("dlpluginname", list->Text());
}

std::string PluginLabelText(const std::string& text) {
  // "pluginmgr|version|hello" splits into "pluginmgr", "version" and "hello": the key is f[1], the
  // name f[2]. The pieces are views, so text must outlive them.
  const std::vector<std::string_view> f = text::SplitAt(text, '|');
  if (f.size() < 2) return {};
  PluginHost* host = LoadedPluginTable();
  // Answered before the name is required: two fields are enough, and without a table the count is
  // "0".
  if (f[1] == "count") return std::to_string(host ? host->Count() : 0);
  if (f.size() < 3 || !host) return {};
  const int index = FindPlugin(std::string(f[2]));
  if (index < 0) return {};
  const PluginState& state = *host->State(index);
  const std::string key(f[1]);
  if (key == "loadtype") return state.LoadType;
  if (key == "status" || key == "enabled") return state.Active ? "Enabled" : "Disabled";
  if (key == "version" || key == "description" || key == "supporturl")
    return PluginProperty(*host, index, key, "Unknown");
  if (key == "category") return PluginProperty(*host, index, key, "TBD");
  return {};
}

std::string PluginIndicatorState(const std::string& code) {
  const std::vector<std::string_view> f = text::SplitAt(code, '|');
  if (f.size() != 3) return {};
  const int index = FindPlugin(std::string(f[2]));
  // Comes before the test for an unknown name, because here that is a real answer, "False"; for
  // "enabled" and "status" it gives "".
  if (f[1] == "loaded") return index > 0 ? "True" : "False";
  if (f[1] != "enabled" && f[1] != "status") return {};
  if (index < 0) return {};
  // A found position means the table exists, so the pointer needs no test.
  return LoadedPluginTable()->IsActive(index) ? "True" : "False";
}

}  // namespace dw
