#pragma once
// The places where other subsystems call the plug-in manager. Until the
// manager exists each one does nothing; it installs its own here, and a test
// may replace one to watch the calls.
#include <functional>
#include <string>

namespace dw {

struct PluginManagerHooks {
  // Loads the plug-in of that name under the load type ("menu.skin" for a
  // skin's own plug-ins), unless one of that name is loaded already; the
  // manager logs a plug-in that cannot be created.
  // Does nothing until the plug-in manager exists.
  std::function<void(const std::string& name, const std::string& loadType)> plgmgr_LoadPlugin =
      [](const std::string&, const std::string&) {};
};

}  // namespace dw
