#pragma once
// The places where the dispatcher's side calls the plug-in manager. Each
// does nothing until the manager installs its own at start-up
// (InstallPluginManager); a test may replace one to watch the calls.
#include <functional>
#include <string>

namespace dw {

struct PluginManagerHooks {
  // Loads the plug-in of that name under the load type ("menu.skin" for a
  // skin's own plug-ins), unless one of that name is loaded already; the
  // manager logs a plug-in that cannot be created.
  std::function<void(const std::string& name, const std::string& loadType)> LoadPlugin =
      [](const std::string&, const std::string&) {};
};

}  // namespace dw
