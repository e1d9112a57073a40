#pragma once
// The places where the skin loader calls subsystems that come later: the
// command substitution table, variable expansion and the skin folder's
// plug-ins. Each starts with a stand-in and is replaced once its subsystem
// exists; a test may replace one to watch the loader's calls.
#include <functional>
#include <string>

namespace dw {

// Every "$name$" replaced by the variable name's value (looked up in lower
// case); a name without a variable gives nothing; a "$" without a closing
// "$" stays as it is.
std::string ExpandSkinVariables(const std::string& text);

struct SkinLoaderHooks {
  // With "" rebuilds the command substitution table from the config
  // folder's table file; with a path adds that file's rows.
  // Does nothing until the dispatcher's tables exist.
  std::function<void(const std::string& path)> LoadExecTable = [](const std::string&) {};
  // Replaces the variable references of a text.
  std::function<std::string(const std::string& text)> ExpandVariables = ExpandSkinVariables;
  // Loads the plug-ins of the skin folder.
  // Does nothing until the plug-in manager exists.
  std::function<void()> plgmgr_LoadSkinDirPlugins = [] {};
};

}  // namespace dw
