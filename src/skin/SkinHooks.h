#pragma once
// The places where the skin loader calls other subsystems: the command
// substitution table, variable expansion and the skin folder's plug-ins.
// A test may replace one to watch the loader's calls.
#include <functional>
#include <string>

#include "command/ExecTable.h"
#include "command/ExpandVariables.h"

namespace dw {

struct SkinLoaderHooks {
  // With "" rebuilds the command substitution table from the config
  // folder's table file; with a path adds that file's rows.
  std::function<void(const std::string& path)> LoadExecTable = [](const std::string& path) {
    dw::LoadExecTable(path);
  };
  // Replaces the variable references of a text.
  std::function<std::string(const std::string& text)> ExpandVariables = [](const std::string& text) {
    std::string expanded = text;
    return dw::ExpandVariables(expanded);
  };
  // Loads the plug-ins installed for the skin folder. The plug-in manager
  // installs it at start-up.
  std::function<void()> LoadSkinDirPlugins = [] {};
};

}  // namespace dw
